// Update of a 2.1 or 2.2 installation to 2.3: page entries get the one-key letter's place,
// 2.1's decimal codes become hexadecimal in pages, sections, labels and picture names, the
// slot table grows to 254 codes, and a 2.1 ZB.BAT in the drive's root moves into the
// installation directory.
//
// The update is whole or nothing, and one that was interrupted is finished by running it
// again (quirk update-whole-or-nothing). Every converted file is first written to the update's
// folder (ZBUPDATE in the installation directory) while the old installation stays as it was;
// then the update's plan is written beside it (ZBUPDATE.PLN): the old files to erase, the
// pictures to rename, the converted files to move in. Only then is the installation changed, by
// steps that can each be carried out again: a run that finds a plan carries it out (whatever
// ZB01.DAT says by now), and one that finds the folder without a plan starts the conversion afresh.
#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/batch_file.h"
#include "common/icon_code.h"
#include "common/page_file.h"
#include "common/sections.h"
#include "common/slot_table.h"
#include "common/text_lines.h"
#include "install/installer.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"

namespace install {
namespace {

constexpr const char* kScratch = "ZB.TMP";
constexpr const char* kOldSlotScratch = "zbfree.tmp";
constexpr const char* kUpdateDir = "ZBUPDATE";
// The plan lies beside the folder, so that it goes only after the folder has gone.
constexpr const char* kPlanFile = "ZBUPDATE.PLN";
constexpr const char* kPlanScratch = "ZBUPDATE.TMP";
constexpr int kLast21Code = 99;
// The progress arrow: the PC character set's horizontal line and ">".
const std::string kArrow = std::string(1, static_cast<char>(196)) + ">";
const std::string kIndent = "     ";

// The two decimal digits of a 2.1 code as its 2.3 IconCode ("12" -> "0C"); digits that are
// no decimal number read as 0, as Pascal's Val left them.
std::string DecimalToCode(const std::string& digits) {
    if (digits.size() != 2 || !std::isdigit(static_cast<unsigned char>(digits[0])) ||
        !std::isdigit(static_cast<unsigned char>(digits[1])))
        return zb::iconCode(0);
    return zb::iconCode((digits[0] - '0') * 10 + (digits[1] - '0'));
}

// Replaces the two characters at `at` (0-based) with their IconCode.
void RecodeAt(std::string& line, size_t at) {
    if (line.size() < at + 2) return;
    line.replace(at, 2, DecimalToCode(line.substr(at, 2)));
}

std::string Decimal2(int i) {
    return std::string(1, static_cast<char>('0' + i / 10)) + static_cast<char>('0' + i % 10);
}

bool Contains(const std::string& line, const std::string& text) {
    return line.find(text) != std::string::npos;
}

// ZBFREE.DAT's three lines; false (with the installer's message) when there is none.
bool ReadSlotLines(zb::SlotTable& table) {
    enterDirectory(installationDir());
    if (zb::readSlotTable(zb::kSlotTableFile, table) != dos::kOk) {
        bios::writeLine("Installed version is not 2.X, must do complete reinstall.");
        return false;
    }
    return true;
}

// A file of the update's folder.
std::string Staged(const std::string& name) {
    return std::string(kUpdateDir) + "\\" + name;
}

// What the update does to the installation once every converted file is ready.
struct Plan {
    std::vector<std::string> erase;  // old page files whose names the update gives up
    std::vector<std::pair<std::string, std::string>> renames;  // pictures, in this order
    std::vector<std::string> moves;  // converted files, under their names in the installation
    std::string rootBatch;           // the old ZB.BAT to erase (a full path), or ""
};

// One page file into the update's folder: the header (page 01) changed by `header`, then each
// position, entries changed by `recode`. The new page is staged as `newName`; the old one
// goes when the plan is carried out.
template <typename Header, typename Recode>
void ConvertPage(const std::string& oldName, const std::string& newName, bool root, Header header,
                 Recode recode, Plan& plan) {
    dos::TextFile in;
    if (in.openRead(oldName) != dos::kOk) {
        bios::writeLine("Errors found- run complete reinstall.");
        return;
    }
    bios::writeLine("Updating " + oldName + "...");
    zb::FileRewrite out;
    dos::check(out.begin(Staged(kScratch)));
    std::string line;
    if (root && in.readLine(line, zb::bound::kInstaller)) {
        header(line);
        dos::check(out.writeLine(line));
    }
    while (in.readLine(line, zb::bound::kInstaller)) {
        if (line.empty()) continue;  // an empty position line is dropped
        if (line != zb::kEmptyPosition) {
            bios::write(kIndent + line + kArrow);
            recode(line);
            bios::writeLine(line);
            dos::check(out.writeLine(line));
            for (int label = 0; label < 3 && in.readLine(line, zb::bound::kInstaller); ++label)
                dos::check(out.writeLine(line));
            continue;
        }
        dos::check(out.writeLine(line));
    }
    dos::check(in.close());
    dos::check(out.commit(Staged(newName)));
    if (oldName != newName) plan.erase.push_back(oldName);
    plan.moves.push_back(newName);
}

// ZB.CMD or ZB.USR of 2.1: section headers (":" and a decimal code, four characters) recoded;
// in ZB.USR the old logo editor's command becomes ZBEDIT's. A missing file ends ZBINST with the
// run-time error report.
void ConvertSections(const std::string& name, bool userFile, Plan& plan) {
    bios::writeLine("Updating " + name + "...");
    std::vector<std::string> lines;
    dos::check(zb::readAllLines(name, 255, lines));
    for (std::string& line : lines) {
        if (line.size() == 4 && line[0] == ':') {
            bios::write(kIndent + line + kArrow);
            RecodeAt(line, 2);
            bios::writeLine(line);
        } else if (userFile && Contains(line, "editlogo")) {
            line = std::string("zbedit ") + displayLetter();
        }
    }
    dos::check(zb::rewriteFile(Staged(name), Staged(kScratch), lines));
    plan.moves.push_back(name);
}

// 2.1 picture names: letter + decimal code + display letter + ".ICN" renamed to the IconCode.
// A picture whose new name is taken (codes 1 to 9 keep theirs) stays as it is, unannounced
// (quirk picture-renames). The renames are planned here, each seen as done by the ones after it,
// and carried out with the plan.
void RenamePictures(Plan& plan) {
    bios::writeLine("Renaming icons...");
    const char display = displayLetter();
    std::set<std::string> gone, made;
    const auto present = [&](const std::string& name) {
        return made.count(name) != 0 || (gone.count(name) == 0 && dos::exists(name));
    };
    auto pass = [&](const char* letters) {
        for (int i = 1; i <= kLast21Code; ++i) {
            for (const char* letter = letters; *letter != 0; ++letter) {
                const std::string from = *letter + Decimal2(i) + display + ".ICN";
                const std::string to = *letter + zb::iconCode(i) + display + ".ICN";
                if (!present(from) || present(to)) continue;
                plan.renames.emplace_back(from, to);
                made.erase(from);
                gone.insert(from);
                gone.erase(to);
                made.insert(to);
                bios::writeLine("Renamed");
            }
        }
    };
    pass("RP");
    pass("B");
    pass("S");
}

// The slot table grows from 99 to 254 codes per line.
void WidenSlotTable(const zb::SlotTable& old, Plan& plan) {
    std::vector<std::string> lines;
    for (const std::string& line : old.lines) lines.push_back(line + std::string(155, '0'));
    dos::check(zb::rewriteFile(Staged(zb::kSlotTableFile), Staged(kOldSlotScratch), lines));
    plan.moves.push_back(zb::kSlotTableFile);
    bios::writeLine("ZBFREE.DAT updated...");
}

// A 2.1 chain line: its target's decimal code becomes the IconCode (a trailing ":" goes
// first); the test's number stays, as the icon's exit code does. The change is shown.
void ConvertChainLine(std::string& line) {
    if (!line.empty() && line.back() == ':') line.pop_back();
    const size_t zb = line.find("ZB");
    if (zb == std::string::npos) return;
    bios::write(kIndent + line.substr(zb, 4) + kArrow);
    RecodeAt(line, zb + 2);
    bios::writeLine(line.size() >= 4 ? line.substr(line.size() - 4) : line);
}

const std::string& PageLine(const zb::SlotTable& table) {
    return table.line(zb::CodeKind::kPage);
}

bool Marked(const std::string& line, int code) {
    return static_cast<size_t>(code) <= line.size() && line[code - 1] == zb::kSlotUsed;
}

// A 2.1 ZB.BAT in the drive's root converted into `target` (through `scratch`, both in the
// installation directory); false when there is none.
bool ConvertBatchTo(const std::string& target, const std::string& scratch) {
    // The installation's own ZB.BAT when it lives in the root: nothing older to convert.
    if (S.installSubdir == "\\") return false;
    enterDirectory(S.destDrive + "\\");
    dos::TextFile in;
    if (in.openRead(zb::kBatchFile) != dos::kOk) {
        enterDirectory(installationDir());
        return false;
    }
    bios::writeLine("Updating ZB.BAT");
    zb::FileRewrite out;
    dos::check(out.begin(S.installSubdir + "\\" + scratch));
    const char display = displayLetter();
    auto hasErrorlevelAfterFirst = [](const std::string& line) {
        const size_t at = line.find("errorlevel");
        return at != std::string::npos && at > 0;
    };

    // The head, up to the first chain line.
    std::string line;
    bool more = false;
    while ((more = in.readLine(line, 255))) {
        if (hasErrorlevelAfterFirst(line)) break;
        if (line.rfind("errorlevel", 0) == 0) continue;
        if (line == "cd \\zb") line = "cd " + S.installSubdir;
        dos::check(out.writeLine(line));
    }
    // The first chain line: the old test for 99 becomes the test for 255. A chain that has
    // lost that test gets it all the same, in front of its first line converted as the others
    // are: without it, leaving the menu would jump to the first icon's renamed label.
    if (more) {
        const size_t at = line.find("99");
        if (at != std::string::npos) {
            dos::check(out.writeLine(line.substr(0, at) + "255 goto ZBFF"));
        } else {
            dos::check(out.writeLine(zb::kChainHead));
            ConvertChainLine(line);
            dos::check(out.writeLine(line));
        }
    }
    // The chain, to "goto ZB99": decimal targets recoded, the tests' numbers kept. A chain that
    // has lost its "goto ZB99" ends at the first label, so the sections are not dropped with it
    // (quirk batch-conversion-chain).
    bool label = false;
    while (more && (more = in.readLine(line, 255))) {
        if (line.rfind("goto ZB99", 0) == 0) break;
        if ((label = !line.empty() && line[0] == ':')) break;
        if (!hasErrorlevelAfterFirst(line)) continue;
        ConvertChainLine(line);
        dos::check(out.writeLine(line));
    }
    // Written also when the chain ends without it: an exit code below the lowest test must end
    // the loop rather than fall into the first section.
    dos::check(out.writeLine(zb::kChainEnd));
    // The sections.
    while (label || (more && (more = in.readLine(line, 255)))) {
        label = false;
        if (Contains(line, "editlogo")) {
            line = std::string("zbedit ") + display;
        } else if (line.size() == 5 && line[0] == ':') {
            if (line == ":ZB99") {
                line = zb::kEndLabel;
            } else {
                RecodeAt(line, 3);
            }
        }
        dos::check(out.writeLine(line));
    }
    dos::check(in.close());
    dos::check(out.commit(S.installSubdir + "\\" + target));
    enterDirectory(installationDir());
    return true;
}

// The old ZB.BAT, which goes once the new one is in place.
std::string OldBatchPath() {
    return S.destDrive + "\\" + zb::kBatchFile;
}

// The 2.2 update's converted pages into `plan`; false when there is no 2.X installation.
bool Update22(Plan& plan) {
    zb::SlotTable table;
    if (!ReadSlotLines(table)) return false;
    const std::string pageLine = PageLine(table);
    for (int i = zb::kFirstCode; i <= zb::kLastCode; ++i) {
        if (!Marked(pageLine, i)) continue;
        const std::string name = zb::pageFileName(i);
        ConvertPage(
            name, name, i == zb::kRootPage,
            [](std::string& header) {
                if (header.size() >= 8 && header[7] == '2') header[7] = '3';
            },
            [](std::string& entry) { entry.insert(std::min<size_t>(4, entry.size()), " "); }, plan);
    }
    return true;
}

// The 2.1 update's converted files and renames into `plan`; false when there is no 2.X
// installation.
bool Update21(Plan& plan) {
    zb::SlotTable table;
    if (!ReadSlotLines(table)) return false;
    const std::string pageLine = PageLine(table);
    // Rising codes, as the pages were renamed one by one in place: a page's new name (ZB10.DAT
    // for 16) is the old name of a page converted before it (10, which became ZB0A.DAT).
    for (int i = zb::kFirstCode; i <= kLast21Code; ++i) {
        if (!Marked(pageLine, i)) continue;
        ConvertPage(
            "ZB" + Decimal2(i) + ".DAT", zb::pageFileName(i), i == zb::kRootPage,
            [](std::string& header) {
                if (header.size() == zb::kSettingsLength) {
                    header += zb::kVersionDigits;
                } else if (header.size() == zb::kSettingsLength + 3) {
                    header[7] = '3';
                }
            },
            [](std::string& entry) { RecodeAt(entry, 1); }, plan);
    }
    ConvertSections(zb::kResidentCommandsFile, false, plan);
    ConvertSections(zb::kUserCommandsFile, true, plan);
    if (ConvertBatchTo(Staged(zb::kBatchFile), Staged(kScratch))) {
        plan.moves.push_back(zb::kBatchFile);
        plan.rootBatch = OldBatchPath();
    }
    RenamePictures(plan);
    WidenSlotTable(table, plan);
    return true;
}

void WritePlan(const Plan& plan) {
    std::vector<std::string> lines;
    for (const std::string& name : plan.erase) lines.push_back("E " + name);
    for (const auto& [from, to] : plan.renames) lines.push_back("R " + from + " " + to);
    for (const std::string& name : plan.moves) lines.push_back("M " + name);
    if (!plan.rootBatch.empty()) lines.push_back("B " + plan.rootBatch);
    dos::check(zb::rewriteFile(kPlanFile, kPlanScratch, lines));
}

// The plan of an update that was interrupted after it was made; false when there is none.
bool ReadPlan(Plan& plan) {
    if (!dos::exists(kPlanFile)) return false;
    std::vector<std::string> lines;
    dos::check(zb::readAllLines(kPlanFile, 255, lines));
    for (const std::string& line : lines) {
        const std::string rest = line.size() > 2 ? line.substr(2) : "";
        const size_t blank = rest.find(' ');
        if (line.rfind("E ", 0) == 0) plan.erase.push_back(rest);
        if (line.rfind("R ", 0) == 0 && blank != std::string::npos)
            plan.renames.emplace_back(rest.substr(0, blank), rest.substr(blank + 1));
        if (line.rfind("M ", 0) == 0) plan.moves.push_back(rest);
        if (line.rfind("B ", 0) == 0) plan.rootBatch = rest;
    }
    return true;
}

// Carries the plan out. Every step can be taken again after an interruption and ends as the
// first would have: an old page is erased only while its name's converted file still waits in
// the folder, a picture is renamed only while its old name is there and its new one free, a
// converted file is moved in only while it is still in the folder.
void CarryOut(const Plan& plan) {
    const std::set<std::string> moved(plan.moves.begin(), plan.moves.end());
    for (const std::string& name : plan.erase) {
        const bool replacedAlready = moved.count(name) != 0 && !dos::exists(Staged(name));
        if (!replacedAlready && dos::exists(name)) dos::check(dos::erase(name));
    }
    for (const auto& [from, to] : plan.renames) {
        if (dos::exists(from) && !dos::exists(to)) dos::check(dos::rename(from, to));
    }
    for (const std::string& name : plan.moves) {
        if (dos::exists(Staged(name))) dos::check(dos::replaceFromTemp(Staged(name), name));
    }
    if (!plan.rootBatch.empty() && dos::exists(plan.rootBatch))
        dos::check(dos::erase(plan.rootBatch));
    DiscardUpdate();
    dos::check(dos::erase(kPlanFile));
}

// The first line of ZB01.DAT: its last three characters are the version ("" without one).
bool ReadVersion(std::string& header) {
    dos::TextFile root;
    if (root.openRead(zb::pageFileName(zb::kRootPage)) != dos::kOk) return false;
    if (!root.readLine(header, 255)) header.clear();
    dos::check(root.close());
    return true;
}

}  // namespace

bool RefuseCurrentInstallation() {
    // An update whose plan is made is finished, whatever ZB01.DAT says by now.
    if (dos::exists(kPlanFile)) return false;
    std::string header;
    if (!ReadVersion(header) || header.size() != zb::kSettingsLength + 3 ||
        header.compare(zb::kSettingsLength, 3, zb::kVersionDigits) != 0)
        return false;
    bios::writeLine("Version " + std::string(zb::kVersionDigits) + " found.");
    bios::writeLine("Installed version is 2.3 already, nothing to update.");
    return true;
}

void UpdateInstallation() {
    Plan plan;
    if (ReadPlan(plan)) {
        bios::writeLine("Finishing the update that was interrupted...");
        CarryOut(plan);
        return;
    }
    // Copies of a run interrupted before its plan was made: the installation is as it was.
    DiscardUpdate();
    std::string header, version;
    if (ReadVersion(header)) {
        version = header.size() > 3 ? header.substr(header.size() - 3) : header;
        bios::writeLine("Version " + version + " found.");
    }
    dos::check(dos::makeDir(kUpdateDir));
    if (version == "220" ? Update22(plan) : Update21(plan)) {
        WritePlan(plan);
        CarryOut(plan);
    } else {
        DiscardUpdate();
    }
}

void DiscardUpdate() {
    dos::SearchRec rec;
    std::vector<std::string> names;
    for (dos::Error e = dos::findFirst(Staged("*.*"), dos::kAnyFile & ~dos::kDirectory, rec);
         e == dos::kOk; e = dos::findNext(rec))
        names.push_back(rec.name);
    for (const std::string& name : names) dos::check(dos::erase(Staged(name)));
    (void)dos::removeDir(kUpdateDir);  // there may be none
}

void ConvertOldBatch() {
    if (ConvertBatchTo(zb::kBatchFile, kScratch)) dos::check(dos::erase(OldBatchPath()));
}

}  // namespace install
