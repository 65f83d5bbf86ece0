// The default installation that make_install.sh makes through ZBINST from the built disk,
// checked as a user meets it: the checker's verdict, the start-up batch file, the resident
// Quit, the sub-menu's way back, a session that starts and ends, and a second run (ZBINST's
// reinstallation) that refreshes programs without touching the user's data.
#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tests/support/installation.h"
#include "tests/support/programs.h"

namespace {

using zbtest::Installation;
namespace fs = std::filesystem;

const std::string kBuildDir = std::string(ZB_BIN_DIR) + "/..";

// Runs make_install.sh with drive C of `inst` as its target; gives the exit code, and the
// standard error in `err`.
int MakeInstall(const Installation& inst, const std::string& args, std::string* err = nullptr) {
    const fs::path errPath = inst.drive().parent_path() / "make_install.err";
    const std::string command = test_support::makeInstallCommand(inst.drive(), args) +
                                " >/dev/null 2>'" + errPath.string() + "'";
    const int status = std::system(command.c_str());
    if (err) *err = inst.readBytes(errPath.string());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class DefaultInstallation : public ::testing::TestWithParam<char> {};

TEST_P(DefaultInstallation, IsASoundMenuDatabaseForItsDisplay) {
    const char display = GetParam();
    Installation inst;
    std::string err;
    ASSERT_EQ(MakeInstall(inst, std::string(1, display), &err), 0) << err;

    const auto check = inst.run("chkzb");
    EXPECT_NE(check.out.find("Checking ZB02.DAT..."), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("\r\nNo errors found.\r\n"), std::string::npos) << check.out;

    EXPECT_EQ(inst.readLines("ZB.BAT"), test_support::installerBatchLines(display));
    const auto cmd = inst.readLines("ZB.CMD");
    const auto quit = std::find(cmd.begin(), cmd.end(), ":R01");
    ASSERT_NE(quit, cmd.end());
    EXPECT_EQ(*(quit + 1), "&quit");
    EXPECT_EQ(cmd.back(), ":");

    const auto root = inst.readLines("ZB01.DAT");
    ASSERT_GE(root.size(), 17u);
    EXPECT_EQ(root[0], "AT100N230");
    EXPECT_EQ(root[1], "S02SP");
    EXPECT_EQ(root[5], "B01S");
    EXPECT_EQ(root[9], "R05SC");
    EXPECT_EQ(root[13], "R01SQ");
    const auto sub = inst.readLines("ZB02.DAT");
    ASSERT_GE(sub.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(sub.begin(), sub.begin() + 4),
              (std::vector<std::string>{"S01S", "Go to", "previous", "menu"}));
    EXPECT_FALSE(inst.exists("ZB.TMP"));

    // The display's pictures and help, and the programs under their DOS names.
    for (const char* ext : {"APP", "SUB", "CUR", "LGO"}) {
        const std::string name = std::string("ZB_") + display + "." + ext;
        EXPECT_EQ(inst.readBytes(name), zbtest::readHostFile(kBuildDir + "/disk-stage/" + name))
            << name;
    }
    EXPECT_EQ(inst.readBytes("ZBHELP.DAT"), zbtest::readHostFile(kBuildDir + "/disk/ZBHELP.DAT"));
    // The display's shell build only, and the programs every installation has.
    const std::string shell = display == 'G'   ? "ZB_G.EXE"
                              : display == 'H' ? "ZB_H.EXE"
                                               : "ZB_C.EXE";
    for (const std::string& name :
         {shell, std::string("ZBADD.EXE"), std::string("ZBDEL.EXE"), std::string("CHKZB.EXE"),
          std::string("ZBHIDDEN.EXE"), std::string("ZBCMD.EXE")})
        EXPECT_EQ(inst.readBytes(name).rfind("ZENOBAR PROGRAM ", 0), 0u) << name;
    for (const char* other : {"ZB_C.EXE", "ZB_G.EXE", "ZB_H.EXE"})
        if (other != shell) {
            EXPECT_FALSE(inst.exists(other)) << other;
        }
    std::vector<std::string> onDrive;
    for (const auto& entry : fs::directory_iterator(inst.drive()))
        onDrive.push_back(entry.path().filename().string());
    EXPECT_EQ(onDrive, std::vector<std::string>{"ZB"}) << "nothing else is left on drive C";
}

INSTANTIATE_TEST_SUITE_P(Displays, DefaultInstallation, ::testing::Values('G', 'H', 'E', 'V'),
                         [](const auto& info) { return std::string(1, info.param); });

// The icon column at the right edge of a snapshot, as palette indexes.
std::vector<uint8_t> IconColumn(const fs::path& png) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str())) return {};
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    std::vector<uint8_t> column;
    for (png_uint_32 y = 0; y < image.height; ++y)
        for (png_uint_32 x = image.width - 100; x < image.width; ++x)
            column.push_back(pixels[y * image.width + x]);
    return column;
}

TEST(DefaultInstallationSession, OpensTheProgramsGoesBackAndQuits) {
    Installation inst;
    ASSERT_EQ(MakeInstall(inst, "E"), 0);
    const fs::path base = inst.drive().parent_path();
    // Alt+Q does nothing on the sub-menu, which has no Quit; F10 takes the way back.
    std::ofstream(base / "script.txt") << "wait 100\nsnap root.png\nkey Alt+P\nsnap sub.png\n"
                                          "key Alt+Q\nkey F10\nsnap back.png\nkey Alt+Q\n";
    const auto run = inst.run("zbcmd", {"ZB.BAT"});
    EXPECT_NE(run.out.find("Type ZB to return to ZENOBAR..."), std::string::npos) << run.out;
    const std::string trace = inst.trace();
    EXPECT_NE(trace.find("start ZB_C E"), std::string::npos) << trace;
    EXPECT_NE(trace.find("end ZB_C 255"), std::string::npos) << trace;

    const auto root = IconColumn(base / "root.png"), sub = IconColumn(base / "sub.png");
    ASSERT_FALSE(root.empty());
    EXPECT_NE(root, sub);
    EXPECT_EQ(root, IconColumn(base / "back.png"));
}

TEST(DefaultInstallationRefresh, RenewsProgramsAndKeepsTheUsersData) {
    Installation inst;
    ASSERT_EQ(MakeInstall(inst, "V"), 0);
    auto page = inst.readLines("ZB01.DAT");
    page.insert(page.end(), {"B03S", "Mine", "", ""});
    inst.writeLines("ZB01.DAT", page);
    inst.writeBytes("ZB_V.APP", "my own picture");
    inst.remove("ZB_V.CUR");
    inst.writeBytes("ZBADD.EXE", "an old build");
    const std::string bat = inst.readBytes("ZB.BAT"), usr = inst.readBytes("ZB.USR");

    std::string err;
    ASSERT_EQ(MakeInstall(inst, "", &err), 0) << err;  // the display comes from ZB.BAT
    EXPECT_EQ(inst.readLines("ZB01.DAT"), page);
    EXPECT_EQ(inst.readBytes("ZB.BAT"), bat);
    EXPECT_EQ(inst.readBytes("ZB.USR"), usr);
    EXPECT_EQ(inst.readBytes("ZB_V.APP"), "my own picture");
    EXPECT_EQ(inst.readBytes("ZB_V.CUR"), zbtest::readHostFile(kBuildDir + "/disk-stage/ZB_V.CUR"));
    EXPECT_FALSE(inst.exists("ZB_E.CUR"));
    EXPECT_EQ(inst.readBytes("ZBADD.EXE"), test_support::programStub("zbadd"));
}

TEST(DefaultInstallationRefusal, LeavesMenuFilesWithoutABatchFileAndBadDisplaysAlone) {
    Installation inst;
    inst.writeLines("ZB.USR", {":B05", "mine", ":"});
    std::string err;
    EXPECT_EQ(MakeInstall(inst, "E", &err), 1);
    EXPECT_NE(err.find("no ZB.BAT"), std::string::npos) << err;
    EXPECT_EQ(inst.readLines("ZB.USR"), (std::vector<std::string>{":B05", "mine", ":"}));
    EXPECT_FALSE(inst.exists("ZB.BAT"));

    Installation other;
    EXPECT_EQ(MakeInstall(other, "X", &err), 1);
    EXPECT_NE(err.find("G, H, E or V"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_empty(other.dir()));
}

}  // namespace
