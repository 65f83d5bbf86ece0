// The start-up batch file ZB.BAT, and ZB in AUTOEXEC.BAT or the advice to add it.
#include <string>
#include <vector>

#include "common/batch_file.h"
#include "common/text_lines.h"
#include "install/installer.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"

namespace install {

void CreateStartupBatch() {
    bios::writeLine("Creating ZB.BAT...");
    // Written through the installer's temporary, so a ZB.BAT that option 1 writes over is never
    // left half-written. A ZB.BAT that may not be replaced (read-only) keeps its old content,
    // and the temporary goes before the error report.
    const dos::Error written =
        zb::rewriteFile(zb::kBatchFile, "ZB.TMP",
                        zb::newBatchFileLines(S.destDrive, S.installSubdir, displayLetter()));
    if (written != dos::kOk) {
        (void)dos::erase("ZB.TMP");  // gone already when it could not be made at all
        dos::runtimeError(written);
    }
}

namespace {

// True when the file's last line has no line end (the additions would run into it)
// (quirk autoexec-line-end).
bool lastLineOpen(const std::string& path) {
    std::string bytes;
    if (dos::readFile(path, bytes) != dos::kOk) return false;
    const size_t end = bytes.find('\x1a');
    if (end != std::string::npos) bytes.resize(end);
    return !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
}

}  // namespace

void EditAutoexec() {
    const std::string path = S.destDrive + "\\AUTOEXEC.BAT";
    const std::string dir = installationDir();
    bios::writeLine("Checking AUTOEXEC.BAT...");
    std::vector<std::string> lines;
    if (zb::readAllLines(path, 255, lines) == dos::kOk) {
        for (const std::string& line : lines)
            if (line == "ZB" || line == "zb") return;
        const bool open = lastLineOpen(path);
        dos::TextFile file;
        dos::check(file.append(path));
        if (open) dos::check(file.write("\r\n"));
        dos::check(file.writeLine("PATH=%PATH%;" + dir));
        dos::check(file.writeLine("ZB"));
        dos::check(file.close());
        bios::writeLine("Adding ZB to AUTOEXEC.BAT...");
        return;
    }
    dos::TextFile file;
    dos::check(file.create(path));
    bios::writeLine("Creating AUTOEXEC.BAT...");
    dos::check(file.writeLine("PATH=" + dir));
    dos::check(file.writeLine("ZB"));
    dos::check(file.close());
}

void WriteAutoexecAdvice() {
    bios::writeLine("To have ZENOBAR start automatically, you should add");
    bios::writeLine("the command ZB to your AUTOEXEC.BAT file.  You should also");
    bios::writeLine("add the " + installationDir() + " directory to your PATH command.");
}

}  // namespace install
