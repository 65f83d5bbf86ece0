// LoadPage and SavePage: the page file of CurrentPage in and out of the page model, and the
// settings in the root page's header.
#include "common/database_lock.h"
#include "common/page_file.h"
#include "common/text_lines.h"
#include "platform/dos/dos.h"
#include "shell/overlaid/overlaid.h"
#include "shell/overlaid/settings.h"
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

// The settings changed while a sub-menu page is shown: only the root's header line changes.
dos::Error WriteRootHeader(const std::string& settings) {
    const std::string path = zb::pageFileName(zb::kRootPage);
    zb::PageFile root;
    const dos::Error error = zb::readPageFile(path, true, kPageLineBound, root);
    if (error != dos::kOk && error != dos::kFileNotFound) return error;
    root.hasHeader = true;
    root.header = settings + zb::kVersionDigits;
    return WritePage(path, root);
}

}  // namespace

void LoadPage() {
    for (int n = 1; n <= kSlots; ++n) {
        S.IconTable[n] = zb::kEmptyPosition;
        S.IconLabels[n] = {};
    }
    S.IconCount = 0;
    zb::PageFile page;
    // A page that cannot be read shows empty; what could be read before an error is shown.
    static_cast<void>(zb::readPageFile(CurrentPageFile(), RootPageShown(), kPageLineBound, page));
    for (const zb::PagePosition& position : page.positions) {
        ++S.IconCount;
        S.IconTable[S.IconCount] = position.entry.substr(0, kEntryMax);
        for (int k = 0; k < 3; ++k)
            S.IconLabels[S.IconCount][k] = position.labels[k].substr(0, kLabelMax);
    }
}

void SavePage() {
    const std::string settings = EncodeSettings();
    const bool root = RootPageShown();
    const bool settingsChanged = settings != S.SavedSettings;
    const zb::DatabaseLock lock(".");
    dos::Error error = lock.error();
    if (error == dos::kOk && (S.PageDirty || (root && settingsChanged)))
        error = WritePage(CurrentPageFile(), PageOfModel(root, settings));
    if (error == dos::kOk && !root && settingsChanged) error = WriteRootHeader(settings);
    // A page that cannot be written (or whose menu files another program holds) stays marked:
    // the change is kept in memory and tried again at the next save. (A run-time error would end
    // the shell with an exit code that ZB.BAT takes for an icon.)
    if (error != dos::kOk) return SignalError();
    S.PageDirty = false;
    RecordSavedSettings();
}

}  // namespace shell
