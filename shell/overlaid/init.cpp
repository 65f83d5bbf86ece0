// InitShellOverlay and FinishStartup: the layout of the display in use, the pictures, the menu
// table and the settings saved in the root page's header.
#include "common/page_file.h"
#include "platform/dos/dos.h"
#include "shell/builds/build.h"
#include "shell/overlaid/overlaid.h"
#include "shell/overlaid/pictures.h"
#include "shell/overlaid/settings.h"
#include "shell/shell.h"

namespace shell {
namespace {

// The layout of the screen graphics actually started in (detection may have chosen another
// mode than the letter's), else the letter's own.
const DisplayLayout& LayoutInUse() {
    for (int i = 0; i < kBuild.displayCount; ++i) {
        const DisplayLayout& layout = kBuild.displays[i];
        if (layout.maxX == S.MaxX && layout.maxY == S.MaxY) return layout;
    }
    return *findLayout(S.DisplayLetter[0]);
}

void ApplyLayout(const DisplayLayout& l) {
    static_cast<DisplayLayout&>(S) = l;
    S.ColumnPitch = l.IconWidth + l.ColumnGap;
    S.RowPitch = l.IconHeight + l.RowGap;
    S.GridRight = S.MaxX - S.ColumnPitch + 3;
}

std::string RootHeaderSettings() {
    dos::TextFile file;
    std::string header;
    if (file.openRead(zb::pageFileName(zb::kRootPage), dos::ReadErrors::kAtClose) != dos::kOk)
        return "";
    file.readLine(header);
    // A root page that cannot be read gives the default settings, as a missing one does.
    if (file.close() != dos::kOk) return "";
    return header.substr(0, zb::kSettingsLength);
}

}  // namespace

// StartupNumber is not used: the routines are linked in and need no start-up variant
// (quirk overlays-linked).
void InitShellOverlay() {
    ApplyLayout(LayoutInUse());
    S.IconBytes = findLayout(S.DisplayLetter[0])->iconBytes;
    S.IconBuffer.assign(static_cast<size_t>(S.IconBytes), 0);
    LoadPictures();
    InitMenuTable();
    DecodeSettings(RootHeaderSettings());
    S.MenuTexts[0][3] += S.BlankAfterText;
    S.MenuTexts[0][4] += S.MouseSpeed;
}

void FinishStartup() {
    S.PointerMaxX = S.MaxX - 5;
    S.PointerMaxY = S.MaxY - 5;
    S.ScreenShown = true;
    S.IdleMinutes = -1;
    S.ClockSecond = S.ClockMinute = S.ClockHourPos = -1;
    S.ClockRefreshLatch = false;
}

}  // namespace shell
