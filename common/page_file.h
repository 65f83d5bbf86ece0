// Page files ZBnn.DAT: one menu page. The root page ZB01.DAT alone starts with the PageHeader;
// then per position either the line "0" (empty) or an IconEntry followed by exactly three
// label lines. The end of the file ends the page; trailing "0" lines are empty positions.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "common/icon_code.h"
#include "platform/dos/dos.h"

namespace zb {

constexpr int kRootPage = 1;
constexpr int kMaxPositions = 45;
constexpr const char* kEmptyPosition = "0";
constexpr size_t kSettingsLength = 6;
constexpr const char* kVersionDigits = "230";  // version 2.3 ends the PageHeader
constexpr size_t kMaxEntryLength = 9;
constexpr size_t kMaxLabelLength = 10;  // as the shell's label editor stores a label line

// "ZB" + IconCode + ".DAT": ZB01.DAT, ZB1A.DAT; from the code's number or its two digits as
// stored (an icon id's last two characters).
std::string pageFileName(int number);
std::string pageFileName(const std::string& code);

// Positions 39 to 42 lie under the shell's clock: a page never holds an icon there.
constexpr int kFirstUnderClock = 39, kLastUnderClock = 42;
constexpr bool underClock(int position) {
    return position >= kFirstUnderClock && position <= kLastUnderClock;
}

// The fields of an IconEntry line (4 to 9 characters), decided by its length: more than 4
// characters carry the one-key letter, more than 5 an access letter, more than 6 a password.
struct IconEntry {
    char type = 0;
    std::string code;      // the two code digits as stored
    char picture = 'S';    // 'S' standard, 'C' custom picture
    char key = ' ';        // one-key launch letter, ' ' for none
    char access = 0;       // 'A' no access, 'M' no modification, 0 unprotected
    std::string password;  // 0..3 characters, only with an access letter
};
// False for a line shorter than 4 characters (then `entry` is left as it was).
bool parseIconEntry(const std::string& line, IconEntry& entry);
// Where each field of an IconEntry line stands (counted from 0), for a program that changes
// one field in place and keeps the line's length as it was.
namespace entry_at {
constexpr size_t kType = 0;
constexpr size_t kCode = 1;
constexpr size_t kPicture = 3;
constexpr size_t kKey = 4;
constexpr size_t kAccess = 5;
constexpr size_t kPassword = 6;
}  // namespace entry_at
// The shortest line that carries the fields: 4 characters without key and access, 5 with a key
// and no access, 6 to 9 with an access letter (and password).
std::string formatIconEntry(const IconEntry& entry);

struct PagePosition {
    std::string entry = kEmptyPosition;  // the IconEntry line, or "0"
    std::array<std::string, 3> labels;   // empty for an empty position
    bool empty() const { return entry == kEmptyPosition; }
};

struct PageFile {
    bool hasHeader = false;  // the root page
    std::string header;      // PageHeader line as read (opaque settings + version digits)
    std::vector<PagePosition> positions;  // position p is positions[p - 1]; at most 45
};

// Reads a page file: the header line first when `withHeader`, then positions until the end of
// the file (a label line missing at the end reads as ""), at most kMaxPositions. Lines keep
// `bound` characters. Returns the DOS error of opening or reading.
dos::Error readPageFile(const std::string& path, bool withHeader, size_t bound, PageFile& page);
// The page's lines as they are stored (header, then each position).
std::vector<std::string> pageFileLines(const PageFile& page);
// Writes the page as the new content of `path` through `tempPath`.
dos::Error writePageFile(const std::string& path, const std::string& tempPath,
                         const PageFile& page);

// The four lines of a new sub-menu page: its GoBackEntry "S" + parent code + "S", then
// "Go to", "previous", "menu".
std::array<std::string, 4> goBackPageLines(const std::string& parentCode);

}  // namespace zb
