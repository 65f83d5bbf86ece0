// ZBINST: installs ZENOBAR from the distribution disk, reinstalls it, or updates an older
// installation.
//
//   ZBINST [H|G|E|V]   the display letter spares the display question
//
// It asks its questions one line at a time, creates the installation directory, unpacks the
// archives with the disk's PKUNZIP, copies the display's data files through the command
// processor, writes ZB.BAT and, when the user agrees, adds ZB to AUTOEXEC.BAT.
#include <cctype>
#include <string>

#include "common/database_lock.h"
#include "common/slot_table.h"
#include "install/installer.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"

namespace install {

InstallStateRecord InstallState;

namespace {

constexpr const char* kDisplayLetters = "HGEV";
constexpr const char* kEscape = "\x1b";

// The distribution files of one display (DisplayNumber 1 to 4).
struct DisplayFiles {
    const char* programArchive;
    const char* iconArchive;
    const char* logoFile;
    const char* iconList;   // copy text: the display's icon list to ZB.USR
    const char* pageFiles;  // copy text: the page files
};
constexpr DisplayFiles kDisplayFiles[4] = {
    {"ZB_H.ZIP", "ICONS_H.ZIP", "ZB_H.LGO", "ZB_H.USR ZB.USR", "ZB0?.DAT"},
    {"ZB_G.ZIP", "ICONS_G.ZIP", "ZB_G.LGO", "ZB_G.USR ZB.USR", "ZB0?_G.DAT ZB0?.DAT"},
    {"ZB_C.ZIP", "ICONS_E.ZIP", "ZB_E.LGO", "ZB_E.USR ZB.USR", "ZB0?.DAT"},
    {"ZB_C.ZIP", "ICONS_V.ZIP", "ZB_V.LGO", "ZB_V.USR ZB.USR", "ZB0?.DAT"},
};

// ---- Questions ----------------------------------------------------------------------------

// One answer line, at most `bound` characters as typed (the rest is dropped); the end of the
// input is an empty answer. The Escape character alone cancels the installation
// (quirk installer-end-of-input).
std::string Ask(const std::string& question, size_t bound) {
    bios::write(question);
    std::string answer;
    if (!bios::readLine(answer, bound)) answer.clear();
    if (answer == kEscape) {
        bios::writeLine("");
        // Our choice (quirk installer-escape).
        bios::writeLine("Not installed...");
        dos::halt(0);
    }
    return answer;
}

// A decimal integer as Pascal's read took it: blank lines are passed over, a word that is no
// number (or too large for an integer) ends the program with the run-time error report for
// an invalid numeric format; the end of the input reads as 0.
// Our choice (quirk installer-number-read).
int AskNumber() {
    constexpr auto kInvalidNumericFormat = static_cast<dos::Error>(106);
    std::string line;
    for (;;) {
        if (!bios::readLine(line, 255)) return 0;
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        const size_t end = line.find_first_of(" \t", start);
        const std::string word = line.substr(start, end - start);
        size_t i = (word[0] == '+' || word[0] == '-') ? 1 : 0;
        if (i == word.size()) dos::runtimeError(kInvalidNumericFormat);
        long value = 0;
        for (; i < word.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(word[i])) || value > 32768)
                dos::runtimeError(kInvalidNumericFormat);
            value = value * 10 + (word[i] - '0');
        }
        if (word[0] == '-') value = -value;
        if (value < -32768 || value > 32767) dos::runtimeError(kInvalidNumericFormat);
        return static_cast<int>(value);
    }
}

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Questions 1 to 7; false when the display is not supported (the message is written).
bool AskQuestions() {
    // The title line (quirk installer-title).
    bios::writeLine("ZENOBAR 2.3 Installation");

    // Answers are cut to their fields as typed (quirk installer-answer-fields).
    const std::string drive = Ask("Install ZENOBAR to which drive? [RETURN] for C: ", 6);
    S.destDrive = drive.empty() ? "C:" : std::string(1, Upper(drive[0])) + ":";
    bios::writeLine("");

    std::string subdir = Ask("Install ZENOBAR to which subdirectory? [RETURN] for \\ZB ", 32);
    if (subdir.empty()) subdir = "\\ZB";
    const size_t colon = subdir.find(':');
    if (colon != std::string::npos) subdir = subdir.substr(colon + 1);
    if (subdir.empty() || subdir[0] != '\\') subdir = "\\" + subdir;
    S.installSubdir = subdir;
    bios::writeLine("");

    const std::string autoexec = Ask("OK to add ZB to AUTOEXEC.BAT? (Y or N) ", 255);
    S.autoexecAnswer = autoexec.find_first_of("nN") != std::string::npos ? 'N' : 'Y';
    bios::writeLine("");

    const std::string source = Ask("Install from which floppy drive? [RETURN] for A:", 32);
    S.sourcePath = source.empty() ? "A:\\" : std::string(1, Upper(source[0])) + ":\\";
    bios::writeLine("");

    // Exactly one argument that occurs in "HGEV" names the display by its place there
    // (quirk installer-display-argument).
    S.displayNumber = 0;
    if (dos::paramCount() == 1) {
        const size_t at = std::string(kDisplayLetters).find(dos::paramStr(1));
        if (at != std::string::npos) S.displayNumber = static_cast<int>(at) + 1;
    }
    if (S.displayNumber < 1 || S.displayNumber > 4) {
        bios::writeLine("Which graphics card does this computer use?");
        bios::writeLine("");
        bios::writeLine("  1. Monochrome graphics 720x348 (Hercules compatible)");
        bios::writeLine("  2. CGA 640 x 200");
        bios::writeLine("  3. EGA color 640x350");
        bios::writeLine("  4. VGA color 640x480");
        bios::writeLine("");
        S.displayNumber = AskNumber();
    }
    if (S.displayNumber < 1 || S.displayNumber > 4) {
        bios::writeLine("This version supports Hercules, CGA, EGA, or VGA only.  Not installed.");
        return false;
    }
    return true;
}

// ---- Child programs -----------------------------------------------------------------------
// Their results are not examined: a missing archive, archiver or command processor leaves the
// files it would have made absent (quirk installer-exit-codes-ignored).

void RunArchiver(const std::string& archive) {
    (void)dos::exec(S.sourcePath + "PKUNZIP.EXE", " -o " + S.sourcePath + archive);
}

void RunCopy(const std::string& fileText) {
    (void)dos::exec(dos::getEnv("COMSPEC"), "/C COPY " + S.sourcePath + fileText);
}

void RunHider() {
    (void)dos::exec(S.sourcePath + "ZBHIDDEN.EXE", " ");
}

// ---- Installation -------------------------------------------------------------------------

bool EnterDriveRoot() {
    return dos::setDrive(S.destDrive[0]) == dos::kOk &&
           dos::changeDir(S.destDrive + "\\") == dos::kOk;
}

// Steps 2 to 4: the installation directory made, or the option for an existing one. False
// when nothing is to be installed.
bool ChooseOption() {
    if (!EnterDriveRoot()) {
        bios::writeLine("Destination drive not found...");
        S.installOption = 4;
    } else {
        bios::writeLine("Creating ZENOBAR subdirectory...");
        if (dos::makeDir(S.installSubdir) == dos::kOk) {
            S.installOption = 1;
        } else {
            bios::writeLine("ZENOBAR subdirectory exists, please choose option-");
            bios::writeLine("");
            bios::writeLine("  1. Complete install, erase icon data & logo files");
            bios::writeLine("  2. Re-install ZENOBAR, use existing icon data & logo files");
            bios::writeLine("  3. Update version 2.X to version 2.3");
            bios::writeLine("  4. Quit");
            S.installOption = AskNumber();
            bios::writeLine("");
            if (S.installOption >= 1 && S.installOption <= 3) {
                // Pages hidden by ZBHIDDEN are made visible before they are copied over or
                // converted.
                enterDirectory(S.installSubdir);
                dos::TextFile slots;
                if (slots.openRead(zb::kSlotTableFile) == dos::kOk) {
                    dos::check(slots.close());
                    RunHider();
                }
                enterDirectory(S.destDrive + "\\");
            }
        }
    }
    if (S.installOption < 1 || S.installOption > 3) {
        bios::writeLine("ZENOBAR not installed.");
        return false;
    }
    return true;
}

void CopyFiles() {
    const int option = S.installOption;
    const DisplayFiles& files = kDisplayFiles[S.displayNumber - 1];
    enterDirectory(S.installSubdir);
    bios::writeLine("Copying program files...");
    RunArchiver(files.programArchive);
    if (option != 2) RunArchiver(files.iconArchive);
    if (option == 1) {
        RunCopy(files.logoFile);
        RunCopy(files.iconList);
        RunCopy(files.pageFiles);
    }
    for (const char* archive : {"OVERLAYS.ZIP", "CHKZB.ZIP", "ZBEDIT.ZIP"}) RunArchiver(archive);
    RunArchiver(std::string("BITMAP_") + displayLetter() + ".ZIP");
    RunCopy("ZBHELP.DAT");
    if (option == 1) {
        RunCopy("ZB.CMD");
        RunCopy("ZBFREE.DAT");
    }
}

void Install() {
    // AUTOEXEC.BAT is changed before the directory is made (quirk autoexec-first).
    if (S.autoexecAnswer == 'Y') EditAutoexec();
    if (!ChooseOption()) return;
    // The menu files are copied, written and converted under the installation's lock, which
    // a shell or tool at work on the same installation holds too (the hider, which takes it
    // itself, has run before) (quirk installer-lock).
    const zb::DatabaseLock lock(installationDir());
    if (!lock.held()) {
        bios::writeLine(zb::kDatabaseBusy);
        bios::writeLine("ZENOBAR not installed.");
        return;
    }
    // An installation that is current already is refused before its icon data is unpacked
    // over (quirk update-230-refused).
    if (S.installOption == 3) {
        enterDirectory(installationDir());
        if (RefuseCurrentInstallation()) {
            bios::writeLine("ZENOBAR not installed.");
            return;
        }
    }
    CopyFiles();
    enterDirectory(installationDir());
    switch (S.installOption) {
        case 1:
            DiscardUpdate();
            CreateStartupBatch();
            bios::writeLine("ZENOBAR installed.");
            break;
        case 3:
            UpdateInstallation();
            // Said whatever the update found (quirk zenobar-updated).
            bios::writeLine("ZENOBAR updated.");
            break;
        default:
            ConvertOldBatch();
            bios::writeLine("ZENOBAR reinstalled.");
            break;
    }
    if (S.autoexecAnswer == 'N') WriteAutoexecAdvice();
    bios::writeLine("");
    bios::writeLine("");
}

}  // namespace

char displayLetter() {
    return kDisplayLetters[S.displayNumber - 1];
}

std::string installationDir() {
    return S.destDrive + S.installSubdir;
}

void enterDirectory(const std::string& dir) {
    dos::check(dos::changeDir(dir));
}

}  // namespace install

int main(int argc, char** argv) {
    dos::init(argc, argv, "ZBINST");
    if (install::AskQuestions()) install::Install();
    dos::halt(0);
}
