// PKUNZIP run as the installer runs it, on archives built here: what it extracts, what it
// refuses (and names), and that nothing lands outside the current directory or half-written.
#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/installation.h"

namespace {

using zbtest::Installation;
namespace fs = std::filesystem;

using Members = std::vector<std::pair<std::string, std::string>>;  // stored name, bytes

// A real ZIP archive of `members` (deflated unless `store`), written to `path`.
void writeZip(const fs::path& path, const Members& members, bool store = false) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : members) {
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << name;
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index),
                                 store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

// Every entry under `root` (relative names), hidden ones included.
std::set<std::string> Tree(const fs::path& root) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root))
        names.insert(fs::relative(e.path(), root).string());
    return names;
}

// The archive on drive C's root, extracted into C:\ZB.
struct Unzip {
    Installation inst;
    fs::path archive() const { return inst.drive() / "DISK.ZIP"; }
    zbtest::RunResult run(const std::vector<std::string>& args = {"-o", "C:\\DISK.ZIP"}) const {
        return inst.run("pkunzip", args);
    }
    // The drive's and the base folder's entries apart from the installation directory's.
    std::set<std::string> outside() const {
        std::set<std::string> names = Tree(inst.drive().parent_path());
        std::set<std::string> rest;
        for (const std::string& n : names)
            // The session's own folder (zb-<uid>) is the console's, not the archiver's.
            if (n.rfind("C/ZB/", 0) != 0 && n != "stdout.txt" && n != "stderr.txt" &&
                n != "trace.txt" && n != "script.txt" && n.rfind("zb-", 0) != 0)
                rest.insert(n);
        return rest;
    }
};

TEST(Pkunzip, ExtractsEveryMemberUnderItsDosName) {
    Unzip u;
    const std::string big(200000, 'x');
    writeZip(u.archive(), {{"ZB_C.EXE", big}, {"readme.txt", "hello\r\n"}, {"EMPTY", ""}});
    const auto result = u.run();
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(zbtest::readHostFile(u.inst.dir() / "ZB_C.EXE"), big);
    EXPECT_EQ(zbtest::readHostFile(u.inst.dir() / "README.TXT"), "hello\r\n");
    EXPECT_TRUE(fs::exists(u.inst.dir() / "EMPTY"));
    EXPECT_NE(result.out.find("Searching ZIP: C:\\DISK.ZIP"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("  Inflating: ZB_C.EXE"), std::string::npos) << result.out;
    EXPECT_EQ(Tree(u.inst.dir()), (std::set<std::string>{"EMPTY", "README.TXT", "ZB_C.EXE"}));
}

TEST(Pkunzip, OverwritesOnlyWithTheOption) {
    Unzip u;
    writeZip(u.archive(), {{"A.DAT", "new"}, {"B.DAT", "new"}});
    u.inst.writeBytes("A.DAT", "old");
    auto result = u.run({"C:\\DISK"});  // .ZIP is added
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_NE(result.out.find("A.DAT already exists"), std::string::npos) << result.out;
    EXPECT_EQ(u.inst.readBytes("A.DAT"), "old");
    EXPECT_EQ(u.inst.readBytes("B.DAT"), "new");

    result = u.run();
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(u.inst.readBytes("A.DAT"), "new");

    // A read-only file is not replaced; DOS refused to write it.
    u.inst.writeBytes("A.DAT", "kept");
    u.inst.setDosAttributes("A.DAT", "0x21");
    result = u.run();
    EXPECT_EQ(result.exitCode, 2) << result.out;
    EXPECT_NE(result.out.find("A.DAT: it is read-only"), std::string::npos) << result.out;
    EXPECT_EQ(u.inst.readBytes("A.DAT"), "kept");
}

TEST(Pkunzip, RefusesAndNamesMembersThatAreNoPlainDosName) {
    struct Case {
        std::string stored, reason;
    };
    const std::vector<Case> cases = {
        {"../EVIL.TXT", "directory path"},
        {"..\\EVIL.TXT", "directory path"},
        {"/tmp/EVIL.TXT", "directory path"},
        {"SUB/EVIL.TXT", "directory path"},
        {"SUB\\EVIL.TXT", "directory path"},
        {"C:EVIL.TXT", "drive"},
        {"C:\\EVIL.TXT", "drive"},
        {"..", "directory path"},
        {"LONGNAME12.TXT", "no DOS file name"},
        {"A.TEXT", "no DOS file name"},
        {"NUL", "no DOS file name"},
        {"CON.TXT", "no DOS file name"},
        {"A B.TXT", "no DOS file name"},
        {"A*.TXT", "no DOS file name"},
        {"SUB/", "directory path"},
    };
    for (const Case& c : cases) {
        Unzip u;
        writeZip(u.archive(), {{c.stored, "evil"}, {"GOOD.TXT", "good"}});
        const auto before = u.outside();
        const auto result = u.run();
        EXPECT_EQ(result.exitCode, 1) << c.stored << "\n" << result.out;
        EXPECT_NE(result.out.find("Skipped \"" + c.stored + "\": its name"), std::string::npos)
            << c.stored << "\n"
            << result.out;
        EXPECT_NE(result.out.find(c.reason), std::string::npos) << c.stored << "\n" << result.out;
        EXPECT_EQ(Tree(u.inst.dir()), std::set<std::string>{"GOOD.TXT"}) << c.stored;
        EXPECT_EQ(u.outside(), before) << c.stored;
        EXPECT_FALSE(fs::exists("/tmp/EVIL.TXT"));
    }
}

TEST(Pkunzip, KeepsTheFirstOfMembersWithTheSameDosName) {
    Unzip u;
    writeZip(u.archive(), {{"A.TXT", "first"}, {"a.txt", "second"}, {"A.tXt", "third"}});
    const auto result = u.run();
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_EQ(u.inst.readBytes("A.TXT"), "first");
    EXPECT_EQ(zbtest::countLinesStartingWith(result.out, "PKUNZIP: Skipped \"a"), 1) << result.out;
    EXPECT_NE(result.out.find("a member of that name came earlier"), std::string::npos);
}

TEST(Pkunzip, DamagedArchivesLeaveNoFileBehind) {
    Unzip u;
    const std::string data(100000, 'z');
    writeZip(u.archive(), {{"ONE.DAT", data}, {"TWO.DAT", "two"}}, true);
    const std::string good = zbtest::readHostFile(u.archive());

    struct Case {
        std::string name, bytes;
        int exitCode;
    };
    std::string flipped = good;
    flipped[30 + 7 + 50000] ^= 0x55;  // inside ONE.DAT's stored bytes: its CRC fails
    const std::vector<Case> cases = {
        {"truncated central directory", good.substr(0, good.size() - 30), 3},
        {"cut in the middle", good.substr(0, good.size() / 2), 3},
        {"no archive at all", "this is no zip file", 3},
        {"empty file", "", 3},
        {"a member's data damaged", flipped, 2},
    };
    for (const Case& c : cases) {
        Unzip v;
        zbtest::writeHostFile(v.archive(), c.bytes);
        const auto before = v.outside();
        const auto result = v.run();
        EXPECT_EQ(result.exitCode, c.exitCode) << c.name << "\n" << result.out;
        const auto tree = Tree(v.inst.dir());
        EXPECT_EQ(tree.count("ONE.DAT"), 0u) << c.name;
        for (const std::string& n : tree) EXPECT_EQ(n, "TWO.DAT") << c.name;  // no temporary
        EXPECT_EQ(v.outside(), before) << c.name;
    }
}

// A stored member whose headers declare 1 GB but whose data is 10 bytes.
std::string HugeDeclaredMember() {
    auto u16 = [](uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    auto u32 = [&](uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); };
    const std::string name = "HUGE.DAT", data = "0123456789";
    const uint32_t size = 1u << 30, crc = 0x12345678;
    const std::string local = u32(0x04034b50) + u16(10) + u16(0) + u16(0) + u16(0) + u16(0x21) +
                              u32(crc) + u32(size) + u32(size) + u16(name.size()) + u16(0) + name;
    const std::string central = u32(0x02014b50) + u16(10) + u16(10) + u16(0) + u16(0) + u16(0) +
                                u16(0x21) + u32(crc) + u32(size) + u32(size) + u16(name.size()) +
                                u16(0) + u16(0) + u16(0) + u16(0) + u32(0) + u32(0) + name;
    const uint32_t cdOffset = static_cast<uint32_t>(local.size() + data.size());
    const std::string end = u32(0x06054b50) + u16(0) + u16(0) + u16(1) + u16(1) +
                            u32(central.size()) + u32(cdOffset) + u16(0);
    return local + data + central + end;
}

TEST(Pkunzip, ADeclaredGigabyteWithLittleDataWritesNothing) {
    Unzip u;
    zbtest::writeHostFile(u.archive(), HugeDeclaredMember());
    const auto result = u.run();
    EXPECT_GE(result.exitCode, 2) << result.out;
    EXPECT_TRUE(Tree(u.inst.dir()).empty()) << result.out;
}

TEST(Pkunzip, MissingArchiveAndBadParameters) {
    Unzip u;
    auto result = u.run({"-o", "C:\\NONE.ZIP"});
    EXPECT_EQ(result.exitCode, 9);
    EXPECT_NE(result.out.find("Zip file not found: C:\\NONE.ZIP"), std::string::npos);
    result = u.run({});
    EXPECT_EQ(result.exitCode, 10);
    EXPECT_NE(result.out.find("Usage: PKUNZIP [-o] zipfile"), std::string::npos);
    result = u.run({"-x", "C:\\NONE.ZIP"});
    EXPECT_EQ(result.exitCode, 10);
    EXPECT_TRUE(Tree(u.inst.dir()).empty());
}

TEST(Pkunzip, KeepsTheExecuteBitOfPrograms) {
    Unzip u;
    int error = 0;
    zip_t* z = zip_open(u.archive().c_str(), ZIP_CREATE, &error);
    ASSERT_NE(z, nullptr);
    const std::string body = "#!/bin/sh\nexit 7\n";
    const zip_int64_t i =
        zip_file_add(z, "TOOL.EXE", zip_source_buffer(z, body.data(), body.size(), 0), 0);
    zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                     (0100755u) << 16);
    ASSERT_EQ(zip_close(z), 0);
    ASSERT_EQ(u.run().exitCode, 0);
    struct stat st {};
    ASSERT_EQ(stat((u.inst.dir() / "TOOL.EXE").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IXUSR, 0u);
}

}  // namespace
