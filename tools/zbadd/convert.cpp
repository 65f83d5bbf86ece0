// Converting the user's command lines. ZBADD follows the icon's directory and drive changes as
// it goes, so that each command is looked up where it will run: a batch file there is inlined
// into ZB.BAT (batch icon) or left to the command processor (resident icon), and a program file
// there becomes a "$" line that the shell starts directly.
#include <cctype>

#include "common/batch_file.h"
#include "tools/zbadd/zbadd.h"

namespace zbadd {

namespace {

constexpr size_t kMaxArgumentText = 40;  // characters kept after a "$" line's program name

zb::FileRewrite& converted() {
    return S.resident ? S.cmdOut : S.batOut;
}

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// "cd" or "CD" as the command word (alone, or followed by a blank, "." or "\"), with no batch
// parameter in the line. A longer word that merely starts with "cd" (cdplayer) is a program.
// A mended fault (quirk cd-whole-word).
bool isDirectoryChange(const std::string& line) {
    if (line.rfind("cd", 0) != 0 && line.rfind("CD", 0) != 0) return false;
    if (line.find('%') != std::string::npos) return false;
    return line.size() == 2 || line[2] == ' ' || line[2] == '.' || line[2] == '\\';
}

// Makes `target` the current directory, and its drive the current drive when it names one.
bool enterDirectory(const std::string& target) {
    if (dos::changeDir(target) != dos::kOk) return false;
    return target.size() < 2 || target[1] != ':' || dos::setDrive(target[0]) == dos::kOk;
}

void convertDirectoryChange(std::string line) {
    // A mended fault (quirk resident-trailing-blank).
    size_t spacePos;  // 1-based, as the command word's end is counted
    if (line.find('.') == 2 || line.find('\\') == 2) {
        line.insert(2, " ");  // cd.. -> cd .., cd\dos -> cd \dos
        spacePos = 3;
    } else {
        const size_t blank = line.find(' ');
        spacePos = blank == std::string::npos ? line.size() : blank + 1;
    }
    std::string target = line.substr(spacePos);
    if (!enterDirectory(target)) {
        const std::string fromRoot = "\\" + target;
        if (!enterDirectory(fromRoot)) {
            // As the system had it (quirk cd-line-root).
            put(converted(), line + " REM dir error");
            return;
        }
        line.insert(std::min<size_t>(3, line.size()), "\\");  // cd dos -> cd \dos
        target = fromRoot;
    }
    put(converted(), S.resident ? "@" + target : line);
}

void convertDriveChange(const std::string& line) {
    // A drive that is not there now (removable or network media) is kept in the commands; the
    // following lines are then looked up on the drive that stays current
    // (quirk zbadd-missing-drive).
    static_cast<void>(dos::setDrive(line[0]));
    put(converted(), S.resident ? "@" + line : line);
    if (!S.resident) S.driveChanged = upper(line[0]) != upper(S.installDir[0]);
}

// ".exe" or ".com" when the current directory holds `word` with that extension, else ""
// (quirk wildcard-command-word).
std::string programExtension(const std::string& word) {
    if (word.empty() || word.find_first_of("*?") != std::string::npos) return "";
    constexpr uint8_t kFiles = dos::kReadOnly | dos::kHidden | dos::kSystem | dos::kArchive;
    for (const char* extension : {".exe", ".com"}) {
        dos::SearchRec rec;
        if (dos::findFirst(word + extension, kFiles, rec) == dos::kOk) return extension;
    }
    return "";
}

// The installation's own ZB.BAT, however it is named ("Zb", "zB", "C:\ZB\ZB"): inlining it
// would copy the loop head and every label into the file being rewritten. As a command it
// starts the menu over, which the line does unchanged.
bool isOwnBatchFile(const std::string& name) {
    std::string path, own;
    return dos::fullPath(name, path) == dos::kOk &&
           // A mended fault (quirk own-zb-bat-not-inlined).
           dos::fullPath(installFile(zb::kBatchFile), own) == dos::kOk && path == own;
}

void convertCommand(const std::string& line) {
    const size_t blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    dos::TextFile batchFile;
    if (!word.empty() && batchFile.openRead(word + ".BAT") == dos::kOk) {
        if (S.resident) {
            put(S.cmdOut, "&" + line);
        } else if (isOwnBatchFile(word + ".BAT")) {
            put(S.batOut, line);
        } else {
            std::string inlined;
            while (batchFile.readLine(inlined, zb::bound::kTools)) put(S.batOut, inlined);
        }
        dos::check(batchFile.close());
        return;
    }
    if (!S.resident) {
        put(S.batOut, line);
        return;
    }
    const std::string extension = programExtension(word);
    if (extension.empty()) {
        put(S.cmdOut, "&" + line);
        return;
    }
    const size_t nameLength = word.size();
    put(S.cmdOut, "$" + line.substr(0, nameLength) + extension +
                      line.substr(nameLength, kMaxArgumentText) + " ");
}

}  // namespace

void convertLine(std::string line) {
    // As the system had it (quirk empty-zb-tmp).
    if (line == "zb" || line == "ZB") return;  // the menu itself: it runs again anyway
    if (isDirectoryChange(line)) {
        convertDirectoryChange(line);
    } else if (line.size() == 2 && line[1] == ':') {
        convertDriveChange(line);
    } else {
        convertCommand(line);
    }
}

}  // namespace zbadd
