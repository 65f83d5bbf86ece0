// CHKZB: reads the menu database of the current directory and reports duplicate section
// headers and labels, missing files and icons whose sections are missing. It never writes.
//
// The stages run in a fixed order (version, ZB.USR, ZB.CMD, ZB.BAT, ZBFREE.DAT, pages) and the
// run stops after the first stage that found a problem; inside the page stage every used page
// is examined. Each problem is a line indented by four blanks with a short 500 Hz beep
// (quirk chkzb-unchecked).
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/database_lock.h"
#include "common/icon_code.h"
#include "common/text_lines.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/speaker/speaker.h"

namespace {

constexpr size_t kLineBound = zb::bound::kChecker;
constexpr int kBeepHz = 500;
constexpr int kBeepMs = 10;

// Keys in file order, with how often each has occurred so far.
struct KeyList {
    std::vector<std::string> keys;
    std::unordered_map<std::string, int> seen;
    bool holds(const std::string& key) const { return seen.contains(key); }
};

// What the stages have found so far.
struct CheckStateRecord {
    bool errorsFound = false;
    std::string version;
    KeyList usrKeys, cmdKeys, batKeys;
    std::string pageLine;
};
CheckStateRecord CheckState;
CheckStateRecord& S = CheckState;

// Characters `index` (1-based) .. `index + count - 1` of `text`, as far as they exist.
std::string midText(const std::string& text, size_t index, size_t count) {
    if (index < 1 || index > text.size()) return "";
    return text.substr(index - 1, count);
}

void reportProblem(const std::string& message) {
    speaker::sound(kBeepHz);
    bios::writeLine("    " + message);
    S.errorsFound = true;
    speaker::delay(kBeepMs);
    speaker::noSound();
    speaker::delay(kBeepMs);
}

// Appends `key`, with one report for every earlier key equal to it.
void addKey(KeyList& list, const std::string& key, const std::string& where) {
    for (int earlier = list.seen[key]++; earlier > 0; --earlier) {
        // As the system had it (quirk chkzb-duplicate-keys).
        reportProblem("Duplicate " + key + " found in " + where);
    }
    list.keys.push_back(key);
}

// The keys of all lines that begin with a colon: the `keyLength` characters after it.
void collectKeys(dos::TextFile& file, size_t keyLength, const std::string& where, KeyList& keys) {
    std::string line;
    while (file.readLine(line, kLineBound)) {
        if (line.empty() || line[0] != ':') continue;
        addKey(keys, midText(line, 2, keyLength), where);
    }
}

void checkVersion() {
    dos::TextFile root;
    if (root.openRead("zb01.dat") != dos::kOk) {
        reportProblem("Run CHKZB in ZENOBAR directory");
        return;
    }
    std::string header;
    if (!root.readLine(header, kLineBound)) header.clear();
    dos::check(root.close());
    if (header.size() < 8) {
        S.version = "2.1 or earlier";
    } else {
        S.version = header.substr(header.size() - 3, 1) + "." + header.substr(header.size() - 2);
    }
    bios::writeLine("ZENOBAR version is " + S.version);
}

void checkSections(const std::string& fileName, KeyList& keys) {
    bios::writeLine("Checking " + fileName + "...");
    dos::TextFile file;
    if (file.openRead(fileName) != dos::kOk) {
        reportProblem("Missing " + fileName);
        return;
    }
    collectKeys(file, 3, fileName, keys);
    dos::check(file.close());
}

void checkBatchFile() {
    bios::writeLine("Checking ZB.BAT...");
    dos::TextFile file;
    // A ZB.BAT kept in the root directory of the drive also serves.
    if (file.openRead("zb.bat") != dos::kOk && file.openRead("\\zb.bat") != dos::kOk) {
        reportProblem("Missing ZB.BAT");
        return;
    }
    collectKeys(file, 4, "ZB.BAT", S.batKeys);
    dos::check(file.close());
}

void checkSlotTable() {
    bios::writeLine("Checking ZBFREE.DAT...");
    dos::TextFile file;
    if (file.openRead("zbfree.dat") != dos::kOk) {
        reportProblem("ZBFREE.DAT missing");
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (!file.readLine(S.pageLine, kLineBound)) S.pageLine.clear();
    }
    dos::check(file.close());
}

// Page names: decimal for installations of version 2.1 and earlier, IconCodes since.
std::string pageNumber(int code) {
    if (S.version.compare(0, 3, "2.1") == 0) {
        return code < 10 ? "0" + std::to_string(code) : std::to_string(code);
    }
    return zb::iconCode(code);
}

// A page code read from a page file names a file only when it cannot lead out of the
// installation directory; any other code names a page that cannot exist. The database does
// not change while it is checked, so each page is tried once (the GoBackEntries of many
// pages name the same parent).
bool pageFileOpens(const std::string& code) {
    static std::unordered_map<std::string, bool> opens;
    if (const auto known = opens.find(code); known != opens.end()) return known->second;
    bool plain = true;
    for (char c : code) {
        const auto u = static_cast<unsigned char>(c);
        // A mended fault (quirk chkzb-page-code-names).
        if (u <= ' ' || u >= 127 || std::string_view("\\/:.*?").find(c) != std::string::npos) {
            plain = false;
        }
    }
    dos::TextFile file;
    return opens[code] = plain && file.openRead("ZB" + code + ".DAT") == dos::kOk;
}

// `batCodes`: the third and fourth characters of every ZB.BAT key.
void checkPage(int code, const std::unordered_set<std::string>& batCodes) {
    const std::string nn = pageNumber(code);
    const std::string name = "ZB" + nn + ".DAT";
    bios::writeLine("Checking " + name + "...");
    dos::TextFile page;
    if (page.openRead(name) != dos::kOk) {
        reportProblem("Missing " + name);
        return;
    }
    std::string line;
    if (nn == "01") page.readLine(line, kLineBound);  // the PageHeader

    KeyList pageKeys;
    while (page.readLine(line, kLineBound)) {
        if (line == "0") continue;
        const std::string key = midText(line, 1, 3);
        addKey(pageKeys, key, name);

        const char type = key.empty() ? '\0' : key[0];
        const std::string iconCode = midText(key, 2, 2);
        const std::string from = " from " + name;
        if (type == 'S') {
            if (!pageFileOpens(iconCode))
                reportProblem("ZB" + iconCode + ".DAT" + from + " not found");
        } else {
            if (!S.usrKeys.holds(key)) reportProblem(key + from + " not found in ZB.USR");
            if (zb::isResidentType(type) && !S.cmdKeys.holds(key)) {
                reportProblem(key + from + " not found in ZB.CMD");
            }
            if (type == 'B' && !batCodes.contains(iconCode)) {
                reportProblem(key + from + " not found in ZB.BAT");
            }
        }
        // As the system had it (quirk chkzb-positional-pages).
        for (int i = 0; i < 3 && page.readLine(line, kLineBound); ++i) {
        }
    }
    dos::check(page.close());
}

void checkPages() {
    std::unordered_set<std::string> batCodes;
    for (const std::string& key : S.batKeys.keys) batCodes.insert(midText(key, 3, 2));

    for (size_t i = 1; i <= S.pageLine.size(); ++i) {
        if (S.pageLine[i - 1] == 'X') checkPage(static_cast<int>(i), batCodes);
    }
}

void checkDatabase() {
    // Shared with other readers: a writer halfway through its files would look like damage.
    // A database that stays busy is checked as it stands.
    // A mended fault (quirk database-lock).
    const zb::DatabaseLock lock(".", zb::DatabaseLock::Access::kRead);
    // Our choice (quirk chkzb-title).
    bios::writeLine("CHKZB version 1.1");
    checkVersion();
    // As the system had it (quirk chkzb-first-failing-stage).
    if (!S.errorsFound) checkSections("ZB.USR", S.usrKeys);
    if (!S.errorsFound) checkSections("ZB.CMD", S.cmdKeys);
    if (!S.errorsFound) checkBatchFile();
    if (!S.errorsFound) checkSlotTable();
    if (!S.errorsFound) checkPages();
    bios::writeLine("");
    bios::writeLine(S.errorsFound ? "Errors found.  Please investigate." : "No errors found.");
}

}  // namespace

int main(int argc, char** argv) {
    dos::init(argc, argv, "CHKZB");
    checkDatabase();
    dos::halt(0);
}
