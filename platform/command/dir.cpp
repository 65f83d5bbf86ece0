// dir: the entries of a directory (hidden and system ones left out), as DOS listed them, with
// /W (wide) and /P (a pause after every screenful); vol: the volume line alone.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/command/builtins.h"
#include "platform/command/host.h"
#include "platform/command/names.h"
#include "platform/command/output.h"
#include "platform/command/parse.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

constexpr int kScreenLines = 23;  // lines between two pauses of /P
constexpr int kWideColumns = 5;
constexpr size_t kWideWidth = 16;

std::string grouped(uint64_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string padLeft(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::string padRight(const std::string& s, size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

std::string two(int n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// "12-22-94  10:05a" from a packed DOS date and time.
std::string stamp(uint32_t packed) {
    const int day = packed >> 16 & 31, month = packed >> 21 & 15;
    const int year = static_cast<int>((packed >> 25) + 1980) % 100;
    const int hour = packed >> 11 & 31, minute = packed >> 5 & 63;
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    return two(month) + "-" + two(day) + "-" + two(year) + " " +
           padLeft(std::to_string(h12) + ":" + two(minute) + (hour < 12 ? "a" : "p"), 7);
}

// A DOS name in the two columns of a listing: "ZB       BAT".
std::string columns(const std::string& name) {
    const size_t dot = name.find('.');
    if (name == "." || name == ".." || dot == std::string::npos) return padRight(name, 12);
    return padRight(name.substr(0, dot), 8) + " " + padRight(name.substr(dot + 1), 3);
}

// Drives are host folders: none has a label, nor a serial number that would stay the same.
std::string volumeLine(char drive) {
    // Our choice (quirk vol-no-label).
    return std::string(" Volume in drive ") + drive + " has no label";
}

class Pager {
  public:
    explicit Pager(bool on) : on_(on) {}
    void line(const std::string& text) {
        outLine(text);
        if (on_ && ++lines_ == kScreenLines) {
            lines_ = 0;
            out("Press any key to continue . . .");
            inKey();
            outLine("");
        }
    }

  private:
    bool on_;
    int lines_ = 0;
};

}  // namespace

void cmdDir(const std::string& args) {
    std::vector<std::string> names;
    std::string switches;
    if (!takeSwitches(args, "PW", names, switches)) return;
    if (names.size() > 1) return outLine("Too many parameters - " + names[1]);
    std::string pattern = names.empty() ? "*.*" : names[0];
    std::string dir, name;
    splitPath(pattern, dir, name);
    if (name.empty() || name == "." || name == ".." || (!hasWild(name) && isDirectory(pattern))) {
        pattern = dirPrefix(pattern) + "*.*";
    } else if (name.find('.') == std::string::npos) {
        pattern += ".*";  // "dir zb" lists ZB.*
    }
    splitPath(pattern, dir, name);
    std::string full;
    if (const dos::Error err = dos::fullPath(dir.empty() ? "." : dir, full); err != dos::kOk) {
        return outLine(err == dos::kInvalidDrive ? "Invalid drive specification"
                                                 : "Path not found");
    }
    const bool wide = switches.find('W') != std::string::npos;
    Pager pager(switches.find('P') != std::string::npos);
    pager.line("");
    pager.line(volumeLine(full[0]));
    pager.line(" Directory of " + full);
    pager.line("");

    dos::SearchRec rec;
    int files = 0;
    uint64_t bytes = 0;
    std::string row;
    int inRow = 0;
    for (dos::Error err = dos::findFirst(pattern, dos::kDirectory, rec); err == dos::kOk;
         err = dos::findNext(rec)) {
        const bool isDir = (rec.attr & dos::kDirectory) != 0;
        ++files;
        bytes += isDir ? 0 : rec.size;
        if (wide) {
            row += padRight(isDir ? "[" + rec.name + "]" : rec.name, kWideWidth);
            if (++inRow == kWideColumns) {
                pager.line(trimRight(row));
                row.clear();
                inRow = 0;
            }
        } else {
            pager.line(columns(rec.name) +
                       (isDir ? " <DIR>        " : padLeft(grouped(rec.size), 14)) + " " +
                       stamp(rec.time));
        }
    }
    if (!row.empty()) pager.line(trimRight(row));
    if (files == 0) return pager.line("File not found");
    std::string host;  // the listed directory exists: its host folder is there to ask
    if (dos::hostPath(full, host) != dos::kOk) host.clear();
    pager.line(padLeft(std::to_string(files), 9) + " file(s)" + padLeft(grouped(bytes), 15) +
               " bytes");
    pager.line(padLeft(grouped(host::freeBytes(host)), 26) + " bytes free");
}

void cmdVol(const std::string& args) {
    const std::vector<std::string> names = splitArgs(args);
    if (names.size() > 1) return outLine("Too many parameters - " + names[1]);
    char drive = dos::currentDrive();
    if (!names.empty()) {
        const std::string& given = names[0];
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(given[0])));
        if (given.size() != 2 || given[1] != ':' ||
            !std::isalpha(static_cast<unsigned char>(drive)) || !dos::driveExists(drive))
            return outLine("Invalid drive specification");
    }
    outLine("");
    outLine(volumeLine(drive));
}

}  // namespace command
