// The outer loop (one full screen build per pass) and the inner loop (one input poll per pass),
// the checks before a chosen icon runs, the save check and the dispatch of a pass's result.
#include "common/icon_code.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "shell/editing.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {
namespace {

// Whether a chosen entry can be carried out at all. A damaged page can hold a sub-menu whose
// code names no page, or a batch entry whose code is no exit code 1..254 (ZB.BAT would take a
// wrong code for another icon); such a choice is refused like any other
// (quirk chosen-code-checked).
bool Launchable(const zb::IconEntry& entry) {
    if (zb::isResidentType(entry.type)) return true;
    if (!zb::isIconCode(entry.code)) return false;
    return entry.type != 'S' || dos::exists(zb::pageFileName(zb::codeNumber(entry.code)));
}

void Refuse() {
    Deselect();
    S.SelectionMade = false;
    SignalError();
}

// Step 5 of an inner pass: the password of a protected icon, and opening a sub-menu.
void CheckChosenIcon() {
    const zb::IconEntry entry = EntryOf(S.SelectedIcon);
    if (!Launchable(entry)) return Refuse();
    if (entry.access == 'A') {
        HidePointer();
        AskPassword();
        if (S.DialogInput != entry.password) return Refuse();
        if (entry.type == 'S') {
            OpenSubMenu();
            ShowPointer();
        }
    } else if (entry.type == 'S') {
        OpenSubMenu();
    }
}

void InnerPass() {
    PollInput();
    if (S.Second != S.ClockSecond) {
        const bool latched = S.ClockRefreshLatch;
        ClockTick();
        if (!latched && S.ClockRefreshLatch) {
            S.AnalogClock = !S.AnalogClock;
            WakeScreen();
            ToggleClockStyle();
        }
    }
    ActOnButtons();
    if (S.SelectionMade && S.SelectedIcon > 0) CheckChosenIcon();
    ShowPageAsItStands();
}

bool SettingsChanged() {
    return (S.SavedClockStyle == 'D' && S.AnalogClock) ||
           (S.SavedClockStyle == 'A' && !S.AnalogClock) || (S.SavedLabels == 'T' && !S.LabelsOn) ||
           (S.SavedLabels == 'F' && S.LabelsOn) || S.SavedColourScheme != S.ColourScheme;
}

// Text mode until an extended key, or straight back after a child program of a dialog
// (quirk text-mode-keys).
void TextModeStep() {
    LeaveGraphics();
    if (!S.RegraphRequest) {
        bios::writeLine("Press F9 to return to graphics mode");
        do {
            S.LastKey = static_cast<uint8_t>(bios::readKey());
        } while (S.LastKey != 0);
        S.LastKey = static_cast<uint8_t>(bios::readKey());
    }
    ReturnToGraphics();
    S.RegraphRequest = false;
    S.TextModeRequest = false;
}

void Dispatch() {
    if (S.TextModeRequest || S.RegraphRequest) {
        TextModeStep();
    } else if (S.SelectedIcon > 0 && zb::isResidentType(EntryOf(S.SelectedIcon).type)) {
        RunResident();
    } else {
        S.LeaveShell = true;
    }
}

}  // namespace

void ActOnButtons() {
    // A key of this poll that chose already (Alt+letter, F10, F9) is carried out: a press in
    // the same poll is spent on it. Acting on the press could only undo the choice (a press
    // that misses the grid deselects, which would end the shell as if nothing was chosen)
    // (quirk key-choice-beats-press).
    const bool chosen = S.SelectionMade;
    if (S.MouseButtons == 2 && !chosen)
        IconPress();
    else if (S.MouseButtons != 2 && S.Dragging)
        DropIcon();
    if (S.MouseButtons == 1) {
        if (chosen)
            S.ClickLatch = true;
        else if (S.MenuItem > 0)
            RunMenuCommand();
        else
            IconPress();
    } else {
        S.ClickLatch = false;
    }
}

void RunOuterLoop() {
    do {
        DrawShellScreen();
        ResetPointer();
        S.CellsToRedraw.clear();
        DrawPageIcons(0);
        if (S.AnalogClock)
            DrawAnalogFace();
        else
            DrawDigitalFace();
        while (!S.SelectionMade) InnerPass();
        if (S.PageDirty || SettingsChanged()) SavePage();
        Dispatch();
    } while (!S.LeaveShell);
}

}  // namespace shell
