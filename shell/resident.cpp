// Resident runs: the shell leaves graphics, carries out the icon's section of ZB.CMD itself
// ("@" directory, "&" command processor, "$" program, "&quit") and comes back to its page.

#include "common/sections.h"
#include "common/text_lines.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "shell/shell.h"

namespace shell {
namespace {

// "@": a directory, a drive, or a drive and a directory. False when it does not exist.
bool ChangeDirectory(const std::string& rest) {
    std::string dir = rest;
    if (dir.size() >= 2 && dir[1] == ':') {
        if (dos::setDrive(dir[0]) != dos::kOk) return false;
        dir = dir.substr(2);
        if (dir.empty()) return true;
    }
    return dos::changeDir(dir) == dos::kOk;
}

void RunCommandProcessor(const std::string& commandLine) {
    const std::string comspec = dos::getEnv("COMSPEC");
    if (comspec.empty()) return;
    // Programs of a resident section that cannot start are passed over, and their exit codes
    // are not looked at: the next line runs (quirk zb-cmd-line-50).
    static_cast<void>(dos::exec(comspec, "/C " + commandLine));
}

void RunProgram(const std::string& rest) {
    const size_t space = rest.find(' ');
    if (space == std::string::npos) return;
    // As for the command processor's lines: not started or whatever it ends with, the next
    // line runs.
    static_cast<void>(dos::exec(rest.substr(0, space), rest.substr(space + 1, kCmdLineMax)));
}

bool ReturnToShellDir() {
    return dos::setDrive(S.ShellDir[0]) == dos::kOk && dos::changeDir(S.ShellDir) == dos::kOk;
}

}  // namespace

bool FindCommandSection(const std::string& extension, const std::string& id, dos::TextFile& file) {
    if (file.openRead(zb::inDirectory(S.ShellDir, "ZB" + extension), dos::ReadErrors::kAtClose) !=
        dos::kOk)
        return false;
    return zb::findSectionHeader(file, id, kCmdLineMax);
}

std::string SubstituteParameter(const std::string& line, const std::string& parameter) {
    const size_t percent = line.find('%');
    if (percent == std::string::npos) return line;
    // The prompt after the first double quote goes first, and the two characters "%1" are
    // taken from the line itself, so a parameter holding '%' or '"' arrives as typed
    // (quirk parameter-as-typed).
    std::string result = line.substr(0, line.find('"'));
    if (percent < result.size()) result.replace(percent, 2, parameter);
    return result.substr(0, kCmdLineMax);
}

void RunResident() {
    const zb::IconEntry entry = EntryOf(S.SelectedIcon);
    if (entry.type == 'P') {
        AskParameter();
        // ESC at the parameter prompt cancels the run; the page is drawn again.
        if (S.DialogInput == kEscText) return;
    } else {
        S.DialogInput.clear();
    }
    LeaveGraphics();

    dos::TextFile file;
    // A missing ZB.CMD or section runs nothing: the shell comes back to its page.
    if (FindCommandSection(".CMD", EntryId(entry), file)) {
        // The shell's own drive and its root are always there (quirk resident-start-root).
        static_cast<void>(dos::setDrive(S.HomeDrive));
        static_cast<void>(dos::changeDir("\\"));
        while (file.readLine(S.CmdLine, kCmdLineMax) && !zb::beginsWithColon(S.CmdLine)) {
            S.CmdLine = SubstituteParameter(S.CmdLine, S.DialogInput);
            if (S.CmdLine.empty()) continue;
            const std::string rest = S.CmdLine.substr(1);
            if (S.CmdLine[0] == '@') {
                // The lines after a directory that is not there were meant for it: they are
                // not carried out anywhere else.
                if (!ChangeDirectory(rest)) break;
            } else if (S.CmdLine == "&quit") {
                S.LeaveShell = true;
                S.SelectedIcon = 0;
            } else if (S.CmdLine[0] == '&') {
                RunCommandProcessor(rest);
            } else if (S.CmdLine[0] == '$') {
                RunProgram(rest);
            }
        }
    }
    // Read only: closing can lose nothing, and a file that never opened only says so. A read
    // error ended the section where it struck, as its end would have.
    static_cast<void>(file.close());
    if (!ReturnToShellDir()) {
        // Our choice (quirk endings).
        bios::writeLine("Cannot return to " + S.ShellDir);
        S.LeaveShell = true;
        S.SelectedIcon = 0;
    }
    if (!S.LeaveShell) ReturnToGraphics();
}

}  // namespace shell
