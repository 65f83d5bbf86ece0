// Reads the menu database of a fixture installation and lists every breach of its invariants.
#include "tests/database/invariants.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>

namespace zbtest {
namespace {

// Reads the slot table, then the pages it marks used, and gathers the icons and go-back links
// found there; ZB.USR, ZB.CMD and ZB.BAT are then compared with those icons. The three passes of
// Checker share slots, icons and parentOf, so they must run in the order invariantBreaches calls
// them. A fault is appended to breaches as text instead of being thrown, so one call can report
// several. soundDatabase adds leftover temporaries and the verdict of chkzb, while readSections
// stands apart and splits section files for callers.
constexpr std::string_view kHex = "0123456789ABCDEF";

// The code of two upper-case hexadecimal digits naming 1..254, else 0.
int codeOf(const std::string& digits) {
    if (digits.size() != 2) return 0;
    const size_t hi = kHex.find(digits[0]), lo = kHex.find(digits[1]);
    if (hi == std::string_view::npos || lo == std::string_view::npos) return 0;
    // "1A" gives 1 * 16 + 10 = 26; "00" and "FF" (255) fall outside the range and give 0, which
    // callers take as the mark of a bad code.
    const int code = static_cast<int>(hi * 16 + lo);
    return code >= 1 && code <= 254 ? code : 0;
}

struct Icon {
    int page = 0;
    int position = 0;
    std::string id;  // type letter + code
};

// Serves one installation once: it holds a reference to it, and icons and breaches pile up without
// being cleared.
struct Checker {
    const Installation& inst;
    std::vector<std::string> breaches;
    std::array<std::string, 3> slots;  // resident, batch, page lines
    std::vector<Icon> icons;           // every icon except the GoBackEntries
    std::map<int, int> parentOf;       // sub-menu page -> page named by its GoBackEntry

    void breach(const std::string& text) { breaches.push_back(text); }
    // Needs a code of 1..254, which is character 0..253 of the line, and slot lines already
    // brought to full length by checkSlotTable.
    bool used(int kind, int code) const { return slots[kind][code - 1] == 'X'; }

    void checkSlotTable() {
        const std::vector<std::string> lines = inst.readLines("ZBFREE.DAT");
        if (lines.size() != 3) breach("ZBFREE.DAT has " + std::to_string(lines.size()) + " lines");
        for (size_t k = 0; k < 3; ++k) {
            slots[k] = k < lines.size() ? lines[k] : "";
            if (slots[k].size() != 254 || slots[k].find_first_not_of("0X") != std::string::npos) {
                breach("ZBFREE.DAT line " + std::to_string(k + 1) + " is malformed");
            }
            // Missing characters count as free codes, so used() can index a short or absent line
            // after its breach is noted.
            slots[k].resize(254, '0');
        }
        if (!used(1, 1)) breach("batch code 01 is free");
        if (!used(2, 1)) breach("page code 01 is free");
    }

    void checkEntry(int page, int position, const std::string& entry) {
        const std::string where = " on page " + hex2(page) + " at " + std::to_string(position);
        // The length test comes first because the others index up to entry[3]. A rejected entry
        // reaches neither icons nor parentOf, so its code may be reported again later as having no
        // icon.
        if (entry.size() < 4 || entry.size() > 9 ||
            std::string("BRPS").find(entry[0]) == std::string::npos ||
            codeOf(entry.substr(1, 2)) == 0 || (entry[3] != 'S' && entry[3] != 'C')) {
            breach("bad entry '" + entry + "'" + where);
            return;
        }
        // Entries of 4 or 5 characters end before the access letter and pass without one.
        if (entry.size() > 5 && entry[5] != 'A' && entry[5] != 'M') {
            breach("bad access letter '" + entry + "'" + where);
        }
        const bool goBack = page != 1 && position == 1;
        if (goBack) {
            if (entry[0] != 'S') breach("position 1 of page " + hex2(page) + " is no GoBackEntry");
            // The link is kept even when the type letter was wrong, so checkPage does not also
            // report a missing GoBackEntry.
            parentOf[page] = codeOf(entry.substr(1, 2));
            return;
        }
        icons.push_back({page, position, entry.substr(0, 3)});
    }

    void checkPage(int page) {
        const std::string name = "ZB" + hex2(page) + ".DAT";
        if (!inst.exists(name)) {
            breach("missing " + name + " (code marked used)");  // invariant 4
            return;
        }
        std::vector<std::string> lines = inst.readLines(name);
        size_t i = 0;
        if (page == 1) {
            if (lines.empty() || lines[0].size() != 9 || !lines[0].ends_with("230")) {
                breach("bad PageHeader in ZB01.DAT");
            }
            i = 1;
        }
        int position = 0;
        std::set<std::string> ids;
        // Positions count entries, not lines: an empty place is the single line "0", an icon takes
        // four lines (entry and three labels). On a sub-menu page, an icon followed by "0" fills
        // positions 1 and 2 with five lines.
        while (i < lines.size()) {
            ++position;
            const std::string entry = lines[i++];
            if (entry == "0") continue;
            // Positions 1 to 38 and 43 to 45 may hold an icon; "0" is accepted at any position.
            if (position > 45 || (position >= 39 && position <= 42)) {
                breach("icon at position " + std::to_string(position) + " of " + name);
            }
            if (i + 3 > lines.size()) breach("labels missing after the last entry of " + name);
            i += 3;
            checkEntry(page, position, entry);
            // The GoBackEntry is left out, since it names the parent page and is not an icon of
            // this one.
            if (!(page != 1 && position == 1) && !ids.insert(entry.substr(0, 3)).second) {
                breach(entry.substr(0, 3) + " twice on " + name);  // invariant 1
            }
        }
        if (page != 1 && !parentOf.contains(page)) breach(name + " has no GoBackEntry");
    }

    void checkPages() {
        for (int code = 1; code <= 254; ++code) {
            if (used(2, code)) checkPage(code);
        }
        // Invariant 5: a free page code has no page file.
        for (const auto& entry : fs::directory_iterator(inst.dir())) {
            // Host file names may differ in case, so zb05.dat must be matched like ZB05.DAT.
            std::string name = entry.path().filename().string();
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            if (name.size() == 8 && name.starts_with("ZB") && name.ends_with(".DAT") &&
                name != "ZBFREE.DAT") {
                const int code = codeOf(name.substr(2, 2));
                // Testing for 0 first keeps used() from indexing before the start of the line, as
                // for ZBFF.DAT, whose code is out of range.
                if (code == 0 || !used(2, code)) breach(name + " exists for a free code");
            }
        }
        // Invariant 6, and every sub-menu icon sits on the page its GoBackEntry names.
        std::map<std::string, int> seen;
        for (const Icon& icon : icons) {
            if (seen.contains(icon.id)) breach(icon.id + " shown on two pages");
            seen[icon.id] = icon.page;
            if (icon.id[0] == 'S') {
                const int child = codeOf(icon.id.substr(1));
                // With S02 on page 01, position 1 of ZB02.DAT must name S01. The contains() test
                // keeps operator[] from adding a link for a page that has none.
                if (parentOf.contains(child) && parentOf[child] != icon.page) {
                    breach(icon.id + " on page " + hex2(icon.page) + " but its page goes back to " +
                           hex2(parentOf[child]));
                }
            }
        }
    }

    // Invariants 2, 3 and 5 for ZB.USR or ZB.CMD: one section for exactly the icons `wanted`.
    void checkSectionFile(const std::string& name, const std::set<std::string>& wanted) {
        const std::vector<std::string> lines = inst.readLines(name);
        // A file that cannot be read yields no lines and is reported here too.
        if (lines.empty() || lines.back() != ":") breach(name + " does not end with the EndLine");
        std::set<std::string> keys;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty() || lines[i][0] != ':') continue;
            if (lines[i] == ":") {
                if (i + 1 != lines.size()) breach(name + " has an EndLine before its end");
                continue;
            }
            const std::string key = lines[i].substr(1);
            if (!keys.insert(key).second) breach("section " + key + " twice in " + name);
        }
        // Both directions are compared: an icon without a section, then a section without an icon.
        for (const std::string& id : wanted) {
            if (!keys.contains(id)) breach(id + " has no section in " + name);
        }
        for (const std::string& key : keys) {
            if (!wanted.contains(key)) breach(name + " holds section " + key + " of no icon");
        }
    }

    void checkBatchFile(const std::string& shellLine, const std::set<int>& batchCodes) {
        const std::vector<std::string> lines = inst.readLines("ZB.BAT");
        const std::vector<std::string> head = {
            ":top", "echo off", "cls", "C:", "cd \\ZB", shellLine, "if errorlevel 255 goto ZBFF"};
        // The chain is read from the line after this head, so nothing further is checked when the
        // head differs.
        if (lines.size() < head.size() || !std::equal(head.begin(), head.end(), lines.begin())) {
            breach("ZB.BAT loop head or chain head is wrong");
            return;
        }
        size_t i = head.size();
        std::vector<int> chain;
        for (; i < lines.size() && lines[i] != "goto ZBFF"; ++i) {
            const std::string& line = lines[i];
            // The code is read from the label's hexadecimal digits and the whole line rebuilt from
            // it: "1A" must give "if errorlevel 26 goto ZB1A".
            const int code = line.size() > 2 ? codeOf(line.substr(line.size() - 2)) : 0;
            if (code == 0 ||
                line != "if errorlevel " + std::to_string(code) + " goto ZB" + hex2(code)) {
                breach("bad chain line '" + line + "'");
                return;
            }
            // DOS takes "if errorlevel n" as true for n and above, so a lower code placed first
            // would catch the higher ones. Equal neighbours are a breach as well.
            if (!chain.empty() && chain.back() <= code) breach("chain not descending at " + line);
            chain.push_back(code);
        }
        if (i == lines.size()) {
            breach("ZB.BAT has no \"goto ZBFF\" line");
            return;
        }
        std::vector<int> labels;
        std::string previous;
        bool ended = false;
        for (++i; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (!line.starts_with(":ZB")) {
                previous = line;
                continue;
            }
            // Without "goto top" a batch would run on into the commands of the next label. The
            // first label has no section before it.
            if (!labels.empty() && previous != "goto top") {
                breach("section before " + line + " does not end with goto top");
            }
            // Must be tested before the code is decoded, because codeOf gives 0 for "FF".
            if (line == ":ZBFF") {
                ended = true;
                // The size test guards lines[i + 1]: the label has to be the last line but one.
                if (i + 2 != lines.size() || lines[i + 1] != "cd \\") {
                    breach("ZB.BAT does not end with :ZBFF and cd \\");
                }
                break;
            }
            const int code = line.size() == 5 ? codeOf(line.substr(3)) : 0;
            if (code == 0) breach("bad label '" + line + "'");
            if (!labels.empty() && labels.back() >= code) breach("labels not ascending at " + line);
            labels.push_back(code);
            previous = line;
        }
        if (!ended) breach("ZB.BAT has no :ZBFF label");
        const std::set<int> chainSet(chain.begin(), chain.end()),
            labelSet(labels.begin(), labels.end());
        // Sets drop duplicates, but the strict order checks above have already reported those.
        if (chainSet != batchCodes) breach("ZB.BAT chain lines differ from the batch icons");
        if (labelSet != batchCodes) breach("ZB.BAT labels differ from the batch icons");
    }

    void checkCodesAndFiles(const std::string& shellLine) {
        std::set<std::string> applications, residents;
        // Indexed like slots: resident, batch, page. Page 1 is entered beforehand because the root
        // page needs no icon leading to it.
        std::set<int> usedCodes[3] = {{}, {}, {1}};
        for (const Icon& icon : icons) {
            const int code = codeOf(icon.id.substr(1));
            switch (icon.id[0]) {
                case 'B':
                    usedCodes[1].insert(code);
                    applications.insert(icon.id);
                    break;
                case 'R':
                case 'P':
                    // R and P draw on the same codes, so R05 and P05 clash although their ids
                    // differ and checkPages sees no duplicate.
                    if (!usedCodes[0].insert(code).second)
                        breach("resident code " + hex2(code) + " twice");
                    applications.insert(icon.id);
                    residents.insert(icon.id);
                    break;
                case 'S':
                    usedCodes[2].insert(code);
                    break;
            }
        }
        // Invariant 5: "X" exactly where an icon uses the code.
        static const char* kKinds[] = {"resident", "batch", "page"};
        for (int kind = 0; kind < 3; ++kind) {
            for (int code = 1; code <= 254; ++code) {
                // Both directions count: a marked code without an icon, and an icon whose code is
                // marked free.
                if (used(kind, code) != usedCodes[kind].contains(code)) {
                    breach(std::string(kKinds[kind]) + " code " + hex2(code) +
                           (used(kind, code) ? " marked used without an icon"
                                             : " used by an icon but marked free"));
                }
            }
        }
        // ZB.USR needs a section for B, R and P icons, ZB.CMD for R and P alone; sub-menu icons
        // have none in either.
        checkSectionFile("ZB.USR", applications);
        checkSectionFile("ZB.CMD", residents);
        checkBatchFile(shellLine, usedCodes[1]);
    }
};

}  // namespace

std::map<std::string, std::vector<std::string>> readSections(
    const std::vector<std::string>& lines) {
    std::map<std::string, std::vector<std::string>> sections;
    std::vector<std::string>* current = nullptr;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == ':') {
            // Lines before the first header or after the EndLine are dropped, and a repeated
            // header adds to its earlier section. The pointer stays valid because std::map does
            // not move its elements on insertion.
            current = line == ":" ? nullptr : &sections[line.substr(1)];
        } else if (current != nullptr) {
            current->push_back(line);
        }
    }
    return sections;
}

std::vector<std::string> invariantBreaches(const Installation& inst, const std::string& shellLine) {
    Checker checker{inst, {}, {}, {}, {}};
    checker.checkSlotTable();
    checker.checkPages();
    checker.checkCodesAndFiles(shellLine);
    return checker.breaches;
}

::testing::AssertionResult soundDatabase(const Installation& inst,
                                         const std::vector<std::string>& temporaries) {
    std::string faults;
    for (const std::string& breach : invariantBreaches(inst)) faults += "\n" + breach;
    for (const std::string& temp : temporaries)
        if (inst.exists(temp)) faults += "\n" + temp + " left behind";
    const RunResult check = inst.run("chkzb");
    const std::vector<std::string> out = splitLines(check.out);
    // The verdict is taken from the last output line, not the exit code; no output at all is a
    // fault.
    if (out.empty() || out.back() != "No errors found.") faults += "\nCHKZB:\n" + check.out;
    if (faults.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults;
}

}  // namespace zbtest
