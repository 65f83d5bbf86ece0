// The session's settings and the volume line: prompt and its $ codes, break, verify, vol.
#include "platform/command/tests/fixture.h"

namespace zbtest {
namespace {

class ZbcmdSettings : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        fs::create_directories(c("SUB"));
        env_ = {"ZB_CLOCK=1994-12-24 09:05:07"};
    }
};

TEST_F(ZbcmdSettings, PromptCodesShowAsDos) {
    struct Case {
        const char* set;  // the line that sets the prompt
        const char* shown;
    };
    const Case cases[] = {
        {"prompt $p$g", "C:\\SUB>"},
        {"PROMPT=$N$G", "C>"},
        {"prompt $q$$$l$b$g", "=$<|>"},
        {"prompt [$P]$_$G", "[C:\\SUB]\r\n>"},
        {"prompt $t $d", " 9:05:07.00 Sat 12-24-1994"},
        {"prompt $t$h$h$h", " 9:05:07.00\b \b\b \b\b \b"},  // DOS's erasing backspace
        {"prompt $v", "ZBCMD Version 2.3"},
        {"prompt $e[1m", "\x1b[1m"},
        {"prompt a$xb$", "ab"},                 // an unknown code and a last $ show nothing
        {"prompt Keep Case  ", "Keep Case  "},  // as given, trailing blanks too
        {"set PROMPT=$n:", "C:"},
        {"prompt", "C:\\SUB>"},  // alone: the prompt without a PROMPT variable
    };
    for (const Case& k : cases) {
        const Result r = run("", std::string("cd sub\nprompt [$p]\n") + k.set + "\nexit\n");
        EXPECT_TRUE(r.out.ends_with(k.set + std::string("\r\n\r\n") + k.shown + "exit\r\n\r\n"))
            << k.set << "\n"
            << r.out;
    }
}

TEST_F(ZbcmdSettings, AutoexecSetsThePromptOfTheSessionAndItsBatchEcho) {
    write(c("AUTOEXEC.BAT"),
          "PROMPT $P$G\r\n"
          "PATH=%PATH%;C:\\ZB\r\n"
          "prompt [$p]\r\n"
          "ver\r\n"
          "PROMPT $P$G\r\n");
    const Result r = run("", "cd sub\nset\nexit\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.find("Bad command or file name"), std::string::npos) << r.out;
    EXPECT_EQ(r.out,
              "\r\nC:\\>PROMPT $P$G\r\n"
              "\r\nC:\\>PATH=;C:\\ZB\r\n"
              "\r\nC:\\>prompt [$p]\r\n"
              "\r\n[C:\\]ver\r\n\r\nZBCMD Version 2.3\r\n\r\n"  // the batch echo follows it
              "\r\n[C:\\]PROMPT $P$G\r\n"
              "\r\nC:\\>cd sub\r\n"  // the session's prompt too
              "\r\nC:\\SUB>set\r\nCOMSPEC=" ZB_BIN_DIR
              "/zbcmd\r\nPROMPT=$P$G\r\nPATH=;C:\\ZB\r\n"
              "\r\nC:\\SUB>exit\r\n\r\n");
}

TEST_F(ZbcmdSettings, BreakAndVerifyAreShownAndSetAsDos) {
    write(c("T.BAT"),
          "@echo off\r\n"
          "break\r\nbreak on\r\nbreak\r\nbreak=OFF\r\nbreak\r\nbreak maybe\r\nbreak on off\r\n"
          "verify\r\nverify ON\r\nverify\r\nverify off\r\nverify\r\nverify 1\r\n");
    EXPECT_EQ(lines(run("T.BAT").out),
              (std::vector<std::string>{"BREAK is off", "BREAK is on", "BREAK is off",
                                        "Must specify ON or OFF", "Must specify ON or OFF",
                                        "VERIFY is off", "VERIFY is on", "VERIFY is off",
                                        "Must specify ON or OFF"}));
}

TEST_F(ZbcmdSettings, VolShowsTheDriveWithoutLabelOrSerial) {
    drive('D');
    write(c("T.BAT"),
          "@echo off\r\nvol\r\nvol d:\r\nd:\r\nvol\r\nvol q:\r\nvol sub\r\nvol c: d:\r\n");
    EXPECT_EQ(lines(run("T.BAT").out),
              (std::vector<std::string>{
                  "", " Volume in drive C has no label", "", " Volume in drive D has no label", "",
                  " Volume in drive D has no label", "Invalid drive specification",
                  "Invalid drive specification", "Too many parameters - d:"}));
}

TEST_F(ZbcmdSettings, TheEnvironmentHasAFixedSizeAndExpandedLinesAreCut) {
    // Doubling a variable stops at the 127 characters of a command line.
    const Result doubled = runBatch(
        "set A=0123456789\r\n"
        "set A=%A%%A%\r\nset A=%A%%A%\r\nset A=%A%%A%\r\nset A=%A%%A%\r\nset A=%A%%A%\r\n"
        "echo %A%\r\n");
    std::string want = "set A=";
    while (want.size() < 127) want += "0123456789";
    EXPECT_EQ(lines(doubled.out), (std::vector<std::string>{want.substr(6, 121)}));

    // A set that would pass the 32 KB of the environment is refused; what was there stays.
    // Each variable takes its text and a NUL, the block one NUL more: SMALL fills it exactly.
    const std::string comspec = "COMSPEC=" ZB_BIN_DIR "/zbcmd";
    const size_t big = 32768 - 1 - (comspec.size() + 1) - (sizeof "SMALL=fits") - (sizeof "BIG=");
    env_ = {"ZBENV_" + comspec, "ZBENV_BIG=" + std::string(big, 'x')};
    const Result full =
        runBatch("set SMALL=fits\r\nset MORE=" + std::string(100, 'y') +
                 "\r\npath c:\\zb;c:\\util;c:\\tools;c:\\long\\path\\name\\here\r\n"
                 "echo %SMALL%.%MORE%.\r\nset BIG=\r\nset MORE=back\r\necho %MORE%\r\n");
    EXPECT_EQ(lines(full.out),
              (std::vector<std::string>{"Out of environment space", "Out of environment space",
                                        "fits..", "back"}));
}

}  // namespace
}  // namespace zbtest
