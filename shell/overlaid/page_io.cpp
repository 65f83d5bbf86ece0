// LoadPage and SavePage: the page file of CurrentPage in and out of the page model, and the
// settings in the root page's header. A save is a change of the menu database of its own (or
// part of the change that runs it): the page is read again under the lock and this session's
// changes are applied to it as it stands, so that another session's icons stay.
#include <algorithm>

#include "common/page_file.h"
#include "common/text_lines.h"
#include "platform/dos/dos.h"
#include "shell/database_change.h"
#include "shell/overlaid/overlaid.h"
#include "shell/overlaid/settings.h"
#include "shell/page_merge.h"
#include "shell/shell.h"

namespace shell {
namespace {

// A mended fault (quirk page-save).
constexpr const char* kPageTemp = "ZBPAGE.TMP";
// Lines are read whole and cut to the page model's own bounds.
constexpr size_t kPageLineBound = 255;

// Replaces `path` with `page`, keeping a hidden page file hidden (ZBHIDDEN hides them).
dos::Error WritePage(const std::string& path, const zb::PageFile& page) {
    uint8_t attr = 0;
    const bool existed = dos::getAttr(path, attr) == dos::kOk;
    if (const dos::Error error = zb::writePageFile(path, kPageTemp, page); error != dos::kOk)
        return error;
    if (existed && (attr & (dos::kHidden | dos::kSystem)))
        return dos::setAttr(path, attr & (dos::kHidden | dos::kSystem | dos::kArchive));
    return dos::kOk;
}

// A page file as the page model holds it: entries and labels cut to the model's bounds.
dos::Error ReadPage(const std::string& path, bool root, zb::PageFile& page) {
    page = {};
    const dos::Error error = zb::readPageFile(path, root, kPageLineBound, page);
    for (zb::PagePosition& position : page.positions) {
        if (position.entry.size() > kEntryMax) position.entry.resize(kEntryMax);
        for (std::string& label : position.labels)
            if (label.size() > kLabelMax) label.resize(kLabelMax);
    }
    return error;
}

zb::PageFile PageOfModel(bool root, const std::string& settings) {
    zb::PageFile page;
    page.hasHeader = root;
    page.header = settings + zb::kVersionDigits;
    for (int n = 1; n <= S.IconCount; ++n) {
        zb::PagePosition position;
        position.entry = S.IconTable[n];
        if (!position.empty()) position.labels = S.IconLabels[n];
        page.positions.push_back(position);
    }
    return page;
}

// The page as it now stands into the model; the cells that differ from what is shown are drawn
// anew, and the selected icon is followed to its slot.
void AdoptPage(const zb::PageFile& page) {
    const std::vector<zb::PagePosition> now = SlotsOf(page);
    const std::string selected =
        S.SelectedIcon > 0 && Occupied(S.SelectedIcon) ? S.IconTable[S.SelectedIcon] : "";
    for (int n = 1; n <= kSlots; ++n) {
        const bool shown = n <= S.IconCount;
        const std::string entry = shown ? S.IconTable[n] : zb::kEmptyPosition;
        if (entry == now[n].entry && (now[n].empty() || S.IconLabels[n] == now[n].labels)) continue;
        S.CellsToRedraw.push_back(n);
        S.IconTable[n] = now[n].entry;
        S.IconLabels[n] = now[n].labels;
    }
    S.IconCount = static_cast<int>(page.positions.size());
    if (!selected.empty() && S.IconTable[S.SelectedIcon] != selected) {
        const std::string id = selected.substr(0, 3);
        S.SelectedIcon = 0;
        for (int n = 1; n <= S.IconCount && S.SelectedIcon == 0; ++n)
            if (Occupied(n) && S.IconTable[n].substr(0, 3) == id) S.SelectedIcon = n;
    }
    S.LoadedPage = page;
}

// The page shown, with this session's changes, onto the page file as it stands. A page that
// cannot be read now (another program made it unreadable, or deleted the sub-menu) is not
// written; nor is one where an icon made here finds no free slot.
dos::Error SaveShownPage(bool root, const std::string& settings) {
    zb::PageFile disk;
    dos::Error error = ReadPage(CurrentPageFile(), root, disk);
    // A root page that is not there is written anew from the model, as it always was.
    if (error == dos::kFileNotFound && root) {
        disk = S.LoadedPage;
        error = dos::kOk;
    }
    if (error != dos::kOk) return error;
    zb::PageFile merged;
    // The page filled up meanwhile: there is no place to write the icon to.
    if (!MergePage(S.LoadedPage, PageOfModel(root, settings), disk, merged))
        return dos::kDiskWriteError;
    merged.hasHeader = root;
    if (root) merged.header = MergeSettings(settings, S.SavedSettings, disk.header);
    if (error = WritePage(CurrentPageFile(), merged); error != dos::kOk) return error;
    AdoptPage(merged);
    return dos::kOk;
}

// The settings changed while a sub-menu page is shown: only the root's header line changes.
dos::Error WriteRootHeader(const std::string& settings) {
    const std::string path = zb::pageFileName(zb::kRootPage);
    zb::PageFile root;
    const dos::Error error = zb::readPageFile(path, true, kPageLineBound, root);
    if (error != dos::kOk && error != dos::kFileNotFound) return error;
    root.hasHeader = true;
    root.header = MergeSettings(settings, S.SavedSettings, root.header);
    return WritePage(path, root);
}

}  // namespace

void LoadPage() {
    std::fill(S.IconTable.begin() + 1, S.IconTable.end(), std::string(zb::kEmptyPosition));
    std::fill(S.IconLabels.begin() + 1, S.IconLabels.end(), std::array<std::string, 3>{});
    S.IconCount = 0;
    zb::PageFile page;
    // A page that cannot be read shows empty; what could be read before an error is shown.
    static_cast<void>(ReadPage(CurrentPageFile(), RootPageShown(), page));
    for (const zb::PagePosition& position : page.positions) {
        ++S.IconCount;
        S.IconTable[S.IconCount] = position.entry;
        S.IconLabels[S.IconCount] = position.labels;
    }
    S.LoadedPage = page;
}

void SavePage() {
    const std::string settings = EncodeSettings();
    const bool root = RootPageShown();
    const bool settingsChanged = settings != S.SavedSettings;
    const bool pageChanged = S.PageDirty || (root && settingsChanged);
    if (pageChanged || settingsChanged) {
        DatabaseChange change({CurrentPageFile(), zb::pageFileName(zb::kRootPage)});
        // Another program holds the menu files past the wait: signalled, nothing changed.
        if (!change.held()) return;
        dos::Error error = dos::kOk;
        if (pageChanged) error = SaveShownPage(root, settings);
        if (error == dos::kOk && !root && settingsChanged) error = WriteRootHeader(settings);
        // A page that cannot be written stays marked: the change is kept in memory and tried
        // again at the next save. (A run-time error would end the shell with an exit code that
        // ZB.BAT takes for an icon.)
        if (error != dos::kOk) return SignalError();
        change.Done();
    }
    S.PageDirty = false;
    RecordSavedSettings();
}

}  // namespace shell
