// The undo record of a change that spans several files, and the database lock that undoes a
// change its holder left half done.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/database_lock.h"
#include "common/tests/temp_drive.h"
#include "common/undo_record.h"

namespace {

namespace fs = std::filesystem;
using commontest::readHost;
using commontest::writeHost;

bool there(const std::string& name) {
    return fs::exists(commontest::TempDrive::root() / name);
}
uint8_t attrOf(const std::string& name) {
    uint8_t attr = 0;
    EXPECT_EQ(dos::getAttr(name, attr), dos::kOk) << name;
    return attr;
}

// Three files in three states: changed, erased and made; then the record is undone by taking
// the lock, forgotten, or found cut short.
class Undo : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"ZBFREE.DAT", "ZB02.DAT", "ZB03.DAT", zb::kUndoFile})
            fs::remove(commontest::TempDrive::root() / name);
        writeHost("ZBFREE.DAT", "old table\r\n");
        writeHost("ZB02.DAT", "S01S\r\nGo to\r\n");
        ASSERT_EQ(dos::setAttr("ZB02.DAT", dos::kHidden | dos::kArchive), dos::kOk);
        ASSERT_EQ(zb::recordUndo(".", {"ZBFREE.DAT", "ZB02.DAT"}), dos::kOk);
        ASSERT_EQ(zb::recordUndo(".", {"ZB03.DAT"}), dos::kOk);
        writeHost("ZBFREE.DAT", "new table\r\n");
        // Recorded again after a change: the first state stays the one to go back to.
        ASSERT_EQ(zb::recordUndo(".", {"ZBFREE.DAT"}), dos::kOk);
        ASSERT_EQ(dos::erase("ZB02.DAT"), dos::kOk);
        writeHost("ZB03.DAT", "S01S\r\n");
    }
    void expectNew() {
        EXPECT_EQ(readHost("ZBFREE.DAT"), "new table\r\n");
        EXPECT_FALSE(there("ZB02.DAT"));
        EXPECT_TRUE(there("ZB03.DAT"));
    }
};

TEST_F(Undo, TheNextHolderOfTheLockPutsEveryFileBack) {
    for (const auto access : {zb::DatabaseLock::Access::kWrite, zb::DatabaseLock::Access::kRead}) {
        SetUp();
        expectNew();
        {
            const zb::DatabaseLock lock(".", access);
            ASSERT_TRUE(lock.held());
        }
        EXPECT_EQ(readHost("ZBFREE.DAT"), "old table\r\n");
        EXPECT_EQ(readHost("ZB02.DAT"), "S01S\r\nGo to\r\n");
        EXPECT_EQ(attrOf("ZB02.DAT"), dos::kHidden | dos::kArchive);
        EXPECT_FALSE(there("ZB03.DAT"));
        EXPECT_FALSE(there(zb::kUndoFile));
        EXPECT_FALSE(there("ZBUNDOF.TMP"));
        EXPECT_FALSE(there("ZBUNDON.TMP"));
    }
}

TEST_F(Undo, AForgottenRecordOrOneCutShortUndoesNothing) {
    ASSERT_EQ(zb::forgetUndo("."), dos::kOk);
    EXPECT_FALSE(there(zb::kUndoFile));
    { const zb::DatabaseLock lock("."); }
    expectNew();

    // Cut short while it was written, before anything changed: it only goes.
    SetUp();
    const std::string record = readHost(zb::kUndoFile);
    writeHost(zb::kUndoFile, record.substr(0, record.size() - 7));
    { const zb::DatabaseLock lock("."); }
    expectNew();
    EXPECT_FALSE(there(zb::kUndoFile));
}

TEST_F(Undo, ALockJoinedInsideTheChangeLeavesTheRecordAlone) {
    const zb::DatabaseLock outer(".");
    ASSERT_TRUE(outer.held());
    // The outer lock undid the record when it was taken; a fresh change records again.
    ASSERT_EQ(zb::recordUndo(".", {"ZBFREE.DAT"}), dos::kOk);
    writeHost("ZBFREE.DAT", "newer table\r\n");
    {
        const zb::DatabaseLock inner(".");
        EXPECT_TRUE(inner.joined());
    }
    EXPECT_EQ(readHost("ZBFREE.DAT"), "newer table\r\n");
    EXPECT_TRUE(there(zb::kUndoFile));
    EXPECT_EQ(zb::undoChange("."), dos::kOk);
    EXPECT_EQ(readHost("ZBFREE.DAT"), "old table\r\n");
}

}  // namespace
