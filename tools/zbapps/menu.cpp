// The Host programs sub-menu: which of its icons zbapps made is kept in ZBAPPS.DAT (its first
// line the page's id, then one line per icon: icon id, a blank, the desktop entry's id). An
// icon that the user made, moved in or changed is the user's and is never touched.
#include "tools/zbapps/menu.h"

#include <algorithm>
#include <map>

#include "common/database_lock.h"
#include "common/icon_code.h"
#include "common/page_file.h"
#include "common/picture.h"
#include "common/sections.h"
#include "common/slot_table.h"
#include "common/text_lines.h"
#include "platform/dos/dos.h"
#include "tools/zbapps/picture.h"

namespace zbapps {
namespace {

constexpr const char* kStateFile = "ZBAPPS.DAT";
constexpr const char* kTempFile = "ZBAPPS.TMP";
constexpr const char* kHandOver = "ZB.TMP";
constexpr const char* kLabels[3] = {"Host", "programs", ""};

struct State {
    std::string pageCode;                                    // "02"
    std::vector<std::pair<std::string, std::string>> icons;  // icon id, desktop id
};

bool onPage(int position) {
    return position >= 1 && position <= zb::kMaxPositions && !zb::underClock(position);
}

void readState(State& state) {
    std::vector<std::string> lines;
    if (zb::readAllLines(kStateFile, zb::bound::kSlotTable, lines) != dos::kOk || lines.empty())
        return;
    if (lines[0].size() == 3 && lines[0][0] == 'S' && zb::isIconCode(lines[0].substr(1)))
        state.pageCode = lines[0].substr(1);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.size() > 4 && l[3] == ' ' && zb::isIconId(l.substr(0, 3)) && l[0] == 'R')
            state.icons.emplace_back(l.substr(0, 3), l.substr(4));
    }
}

std::vector<std::string> stateLines(const State& state) {
    std::vector<std::string> lines{"S" + state.pageCode};
    for (const auto& [icon, id] : state.icons) lines.push_back(icon + " " + id);
    return lines;
}

// A free position of a page (its positions padded to `position`), or 0.
int freePosition(const zb::PageFile& page) {
    for (int p = 1; p <= zb::kMaxPositions; ++p)
        if (onPage(p) && (p > int(page.positions.size()) || page.positions[p - 1].empty()))
            return p;
    return 0;
}

void place(zb::PageFile& page, int position, const std::string& entry,
           const std::array<std::string, 3>& labels) {
    if (int(page.positions.size()) < position) page.positions.resize(position);
    page.positions[position - 1].entry = entry;
    page.positions[position - 1].labels = labels;
}

// Runs a tool of the installation directory as the shell does; its exit code.
bool runTool(const std::string& tool, const std::string& args, int& code, std::string& error) {
    const dos::ExecResult run = dos::exec(zb::inDirectory(dos::currentDir(), tool), args);
    if (run.error != dos::kOk) error = tool + ": " + dos::errorText(run.error);
    code = run.exitCode;
    return run.error == dos::kOk;
}

// ZBADD's exit code is also its run-time error number: a code counts only where the slot
// table marks it used and the icon's section is there (quirk zbapps-checks-zbadd).
bool registered(const std::string& iconId, zb::CodeKind kind) {
    zb::SlotTable table;
    if (zb::readSlotTable(zb::kSlotTableFile, table) != dos::kOk) return false;
    const int number = zb::codeNumber(iconId.substr(1));
    const std::string& line = table.line(kind);
    if (number < 1 || number > int(line.size()) || line[number - 1] != zb::kSlotUsed) return false;
    if (kind == zb::CodeKind::kPage) return dos::exists(zb::pageFileName(number));
    std::vector<std::string> lines;
    bool found = false;
    return zb::readSection("ZB.CMD", iconId, zb::bound::kTools, lines, found) == dos::kOk && found;
}

// ZBADD for a resident icon with one command line; the new icon id, or "" (with `error` set
// when something failed, clear when all codes are in use).
std::string addResident(const std::string& command, std::string& error) {
    if (const dos::Error err = zb::rewriteFile(kHandOver, kTempFile, {command}); err != dos::kOk) {
        error = std::string(kHandOver) + ": " + dos::errorText(err);
        return "";
    }
    int code = 0;
    if (!runTool("ZBADD.EXE", "R", code, error) || code == 0) return "";
    const std::string id = zb::iconId('R', code);
    if (!registered(id, zb::CodeKind::kResident)) {
        error = "ZBADD R ended with " + std::to_string(code) + " and added no icon";
        return "";
    }
    return id;
}

bool removeIcon(const std::string& iconId, char display, std::string& error) {
    int code = 0;
    if (!runTool("ZBDEL.EXE", iconId, code, error)) return false;
    if (code != 0) {
        error = "ZBDEL " + iconId + " ended with " + std::to_string(code);
        return false;
    }
    if (display) (void)dos::erase(zb::iconFileName(iconId, display));
    return true;
}

// The sub-menu's page code: the recorded one while the root page still shows it, else an
// icon "Host" "programs" of the root page, else a new sub-menu on the root page
// (quirk host-programs-sub-menu).
bool findSubMenu(State& state, Outcome& outcome, std::string& error) {
    const std::string rootName = zb::pageFileName(zb::kRootPage);
    zb::PageFile root;
    if (const dos::Error err = zb::readPageFile(rootName, true, zb::bound::kTools, root);
        err != dos::kOk) {
        error = rootName + ": " + dos::errorText(err);
        return false;
    }
    std::string byLabel;
    for (const zb::PagePosition& p : root.positions) {
        if (p.empty() || p.entry.size() < 3 || p.entry[0] != 'S') continue;
        const std::string code = p.entry.substr(1, 2);
        if (!dos::exists(zb::pageFileName(zb::codeNumber(code)))) continue;
        if (code == state.pageCode) return true;
        if (byLabel.empty() && p.labels[0] == kLabels[0] && p.labels[1] == kLabels[1])
            byLabel = code;
    }
    state.icons.clear();  // they were icons of another page
    if (!byLabel.empty()) {
        state.pageCode = byLabel;
        return true;
    }
    const int position = freePosition(root);
    if (position == 0) {
        error = "the root page has no room for the Host programs sub-menu";
        return false;
    }
    int code = 0;
    if (!runTool("ZBADD.EXE", "S01", code, error)) return false;
    const std::string id = zb::iconId('S', code);
    if (code == 0 || !registered(id, zb::CodeKind::kPage)) {
        error = "ZBADD S01 ended with " + std::to_string(code) + " and made no sub-menu";
        return false;
    }
    zb::IconEntry entry;
    entry.type = 'S';
    entry.code = zb::iconCode(code);
    dos::Error err = dos::kLockViolation;
    {
        // The root page as it is now, under the lock: the shell of another window may have
        // changed it since it was read above.
        const zb::DatabaseLock lock(".");
        if (lock.held()) err = zb::readPageFile(rootName, true, zb::bound::kTools, root);
        const int position = err == dos::kOk ? freePosition(root) : 0;
        // The one-key letter H unless another icon of the root page has it.
        bool hTaken = false;
        for (const zb::PagePosition& p : root.positions)
            hTaken = hTaken || (p.entry.size() > 4 && dos::upperCase(p.entry.substr(4, 1)) == "H");
        entry.key = hTaken ? ' ' : 'H';
        if (position != 0) {
            place(root, position, zb::formatIconEntry(entry), {kLabels[0], kLabels[1], kLabels[2]});
            err = zb::writePageFile(rootName, kTempFile, root);
        } else if (err == dos::kOk) {
            err = dos::kAccessDenied;
        }
    }
    if (err != dos::kOk) {
        std::string ignored;
        (void)removeIcon(id, 0, ignored);
        error =
            err == dos::kLockViolation ? zb::kDatabaseBusy : rootName + ": " + dos::errorText(err);
        return false;
    }
    state.pageCode = entry.code;
    outcome.subMenuMade = true;
    return true;
}

// The lines of an icon's ZB.USR section; false when it has none.
bool userSection(const std::string& iconId, std::vector<std::string>& lines) {
    bool found = false;
    return zb::readSection("ZB.USR", iconId, zb::bound::kTools, lines, found) == dos::kOk && found;
}

// The icon's picture as the plan wants it; true when the entry is to show a custom picture.
bool updatePicture(const HostIcon& icon, const std::string& iconId, char display,
                   Outcome& outcome) {
    const std::string file = zb::iconFileName(iconId, display);
    std::vector<uint8_t> block;
    std::string error;
    if (icon.iconFile.empty() ||
        !composePicture(icon.iconFile, icon.labels, icon.captions, display, block, error)) {
        if (!error.empty())
            outcome.noPicture.push_back({icon.desktopId, icon.iconFile + ": " + error});
        (void)dos::erase(file);
        return false;
    }
    std::string old;
    if (dos::readFile(file, old) == dos::kOk && old == std::string(block.begin(), block.end()))
        return true;
    if (zb::writeImageBlock(file, block) != dos::kOk) return false;
    ++outcome.pictures;
    return true;
}

}  // namespace

char installationDisplay() {
    std::vector<std::string> lines;
    if (zb::readAllLines("ZB.BAT", zb::bound::kTools, lines) != dos::kOk) return 0;
    for (const std::string& l : lines) {
        const std::string u = dos::upperCase(l);
        if (u.size() == 6 && u.starts_with("ZB_") &&
            std::string("CGH").find(u[3]) != std::string::npos && u[4] == ' ' &&
            zb::findDisplay(u[5]))
            return u[5];
    }
    return 0;
}

namespace {

// What the registrations leave for the page.
struct Registered {
    std::map<std::string, std::string> kept;  // desktop id -> icon id: recorded and unchanged
    std::vector<std::string> removed;         // icon ids whose registration went
    std::vector<std::pair<std::string, const HostIcon*>> shown;  // icon id, icon, in plan order
};

// The free positions of a page.
int roomOn(const zb::PageFile& page) {
    int room = 0;
    for (int p = 1; p <= zb::kMaxPositions; ++p)
        room += onPage(p) && (p > int(page.positions.size()) || page.positions[p - 1].empty());
    return room;
}

// The registrations, through ZBDEL and ZBADD, which take the database's lock themselves. The
// recorded icons still on the page, with the command zbapps wrote, are zbapps's: kept when
// still wanted unchanged, else removed; then the plan's new icons are added while the page
// has room. False with `error` when a tool failed; what was done stays in `done`
// (quirk zbapps-locking).
bool registerIcons(const Plan& plan, const State& state, const zb::PageFile& page, char display,
                   Registered& done, Outcome& outcome, std::string& error) {
    std::map<std::string, const HostIcon*> wanted;
    for (const HostIcon& icon : plan.icons) wanted.emplace(icon.desktopId, &icon);
    int room = roomOn(page);
    for (const auto& [iconId, desktopId] : state.icons) {
        const std::string& id = iconId;
        const bool onThePage =
            std::any_of(page.positions.begin(), page.positions.end(),
                        [&](const zb::PagePosition& p) { return p.entry.starts_with(id); });
        if (!onThePage) continue;  // the user deleted or moved it away: it is not ours now
        auto it = wanted.find(desktopId);
        std::vector<std::string> section;
        if (it != wanted.end() && !done.kept.count(desktopId) && userSection(iconId, section) &&
            section == std::vector<std::string>{it->second->command}) {
            done.kept[desktopId] = iconId;
            continue;
        }
        if (!removeIcon(iconId, display, error)) return false;
        done.removed.push_back(iconId);
        ++room;
        ++outcome.removed;
    }
    for (const HostIcon& icon : plan.icons) {
        if (auto it = done.kept.find(icon.desktopId); it != done.kept.end()) {
            done.shown.emplace_back(it->second, &icon);
            ++outcome.kept;
            continue;
        }
        // What does not fit on the one page is counted as left out (quirk host-programs-one-page).
        if (room == 0) {
            outcome.leftOut.push_back({icon.desktopId, "the page is full"});
            continue;
        }
        const std::string iconId = addResident(icon.command, error);
        if (iconId.empty()) {
            if (!error.empty()) return false;
            outcome.leftOut.push_back({icon.desktopId, "every resident code is in use"});
            continue;
        }
        done.shown.emplace_back(iconId, &icon);
        --room;
        ++outcome.added;
    }
    return true;
}

// The page, its pictures and the record, under the lock, on the page as it is now: the
// removed icons' positions emptied, the shown ones kept where they are or put on free
// positions. The icons that found no place (the page filled up meanwhile, or could not be
// read) go into `unplaced`. False with `error` when the page or the record was not written.
bool placeIcons(const std::string& pageName, const State& state, char display, Registered& done,
                std::vector<std::string>& unplaced, Outcome& outcome, std::string& error) {
    const zb::DatabaseLock lock(".");
    zb::PageFile page;
    dos::Error err = lock.held() ? zb::readPageFile(pageName, false, zb::bound::kTools, page)
                                 : dos::kLockViolation;
    if (err != dos::kOk) {
        // The icons just added cannot be shown: they go again.
        error =
            err == dos::kLockViolation ? zb::kDatabaseBusy : pageName + ": " + dos::errorText(err);
        for (const auto& [iconId, icon] : done.shown)
            if (!done.kept.count(icon->desktopId)) unplaced.push_back(iconId);
        return false;
    }
    const std::vector<std::string> before = zb::pageFileLines(page);
    auto positionOf = [&](const std::string& iconId) {
        for (size_t p = 0; p < page.positions.size(); ++p)
            if (page.positions[p].entry.starts_with(iconId)) return int(p) + 1;
        return 0;
    };
    for (const std::string& iconId : done.removed)
        if (int p = positionOf(iconId)) place(page, p, zb::kEmptyPosition, {});
    State next{state.pageCode, {}};
    for (const auto& [iconId, icon] : done.shown) {
        int position = positionOf(iconId);
        if (position == 0) position = freePosition(page);
        if (position == 0) {  // the page filled up meanwhile
            unplaced.push_back(iconId);
            outcome.leftOut.push_back({icon->desktopId, "the page is full"});
            continue;
        }
        const bool custom = updatePicture(*icon, iconId, display, outcome);
        place(page, position, iconId + (custom ? "C" : "S"), icon->labels);
        next.icons.emplace_back(iconId, icon->desktopId);
    }
    bool ok = true;
    if (zb::pageFileLines(page) != before &&
        (err = zb::writePageFile(pageName, kTempFile, page)) != dos::kOk) {
        error = pageName + ": " + dos::errorText(err);
        ok = false;
    }
    std::vector<std::string> oldState;
    (void)zb::readAllLines(kStateFile, zb::bound::kSlotTable, oldState);
    const std::vector<std::string> newState = stateLines(next);
    if (newState != oldState &&
        (err = zb::rewriteFile(kStateFile, kTempFile, newState)) != dos::kOk) {
        error = std::string(kStateFile) + ": " + dos::errorText(err);
        ok = false;
    }
    return ok;
}

// The registrations of icons that found no place go again (after the lock is given back:
// ZBDEL takes it itself).
void withdraw(const std::vector<std::string>& unplaced, char display) {
    for (const std::string& iconId : unplaced) {
        std::string ignored;
        (void)removeIcon(iconId, display, ignored);
    }
}

}  // namespace

bool updateHostMenu(const Plan& plan, Outcome& outcome, std::string& error) {
    const char display = installationDisplay();
    if (!display) {
        error = "ZB.BAT starts no shell; this is no ZENOBAR installation";
        return false;
    }
    // Nothing is begun in a folder that cannot be written.
    if (const dos::Error err = zb::rewriteFile(kHandOver, kTempFile, {}); err != dos::kOk) {
        error = dos::currentDir() + " cannot be written (" + dos::errorText(err) + ")";
        return false;
    }
    State state;
    readState(state);
    if (!findSubMenu(state, outcome, error)) return false;
    const std::string pageName = zb::pageFileName(zb::codeNumber(state.pageCode));
    zb::PageFile page;
    if (const dos::Error err = zb::readPageFile(pageName, false, zb::bound::kTools, page);
        err != dos::kOk) {
        error = pageName + ": " + dos::errorText(err);
        return false;
    }
    Registered done;
    const bool registered = registerIcons(plan, state, page, display, done, outcome, error);
    (void)dos::erase(kHandOver);
    std::vector<std::string> unplaced;
    std::string placeError;
    const bool placed = placeIcons(pageName, state, display, done, unplaced, outcome, placeError);
    if (registered) error = placeError;
    withdraw(unplaced, display);
    return registered && placed;
}

}  // namespace zbapps
