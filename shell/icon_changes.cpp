// Changing an icon: its one-key letter, its picture (standard, or custom through the icon
// editor), its access level and its password.

#include "common/picture.h"
#include "common/picture_capture.h"
#include "platform/dos/dos.h"
#include "shell/builds/build.h"
#include "shell/editing.h"
#include "shell/grid.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {
namespace {

constexpr const char* kEditor = "ZBEDIT.EXE";

std::string& SelectedEntry() {
    return S.IconTable[S.SelectedIcon];
}

void SetPasswordItem(const char* text) {
    S.MenuTexts[2][3] = text;
}

}  // namespace

void AskPictureKind() {
    const std::string byDefault = SelectedEntry()[3] == 'C' ? "C" : "S";
    S.DialogLines[1] = "Standard";
    S.DialogLines[2] = "or Custom?";
    S.DialogLines[3] = "(S or C) " + byDefault + " ";
    S.DialogInput.clear();
    DialogBeside(2, 4, 3, IconDialogOffset(5));
    S.DialogInput = FirstLetter();
}

void SaveCellPicture(int x, int y) {
    const std::string id = S.IconTable[S.PictureSlot].substr(0, 3);
    HidePointer();
    if (zb::writeImageFile(zb::iconFileName(id, S.DisplayLetter[0]), x, y, x + S.IconWidth,
                           y + S.IconHeight) != dos::kOk)
        SignalError();
    ShowPointer();
}

void AppearanceCommand() {
    if (S.SelectedIcon <= 0) return SignalError();
    std::string& entry = SelectedEntry();
    S.DialogInput.clear();
    if (entry.size() > 5) {
        AskPassword();
        const bool match = S.DialogInput == entry.substr(6);
        S.PointerY = 5 * S.LineHeight;
        ReopenMenu();
        if (!match) S.DialogInput = kEscText;
    }
    if (S.DialogInput == kEscText) return SignalError();
    const bool wasCustom = entry[3] == 'C';
    AskPictureKind();
    if (S.DialogInput == kEscText) return;
    S.PictureSlot = S.SelectedIcon;
    const std::string id = entry.substr(0, 3);
    const std::string picture = zb::iconFileName(id, S.DisplayLetter[0]);
    if (S.DialogInput == "C" || (S.DialogInput != "S" && wasCustom)) {
        const bool wasDirty = S.PageDirty;
        entry[3] = 'C';
        S.PageDirty = true;
        CloseMenu();
        Deselect();
        const int slot = S.PictureSlot;
        const bool madeNow = !dos::exists(picture) && !wasCustom;
        if (madeNow) SaveCellPicture(CellLeft(SlotColumn(slot)), CellTop(SlotRow(slot)));
        if (dos::exec(kEditor, S.DisplayLetter + " " + id).error != dos::kOk) {
            // Without the editor nothing changes: the entry, the page and the files stay.
            S.IconTable[slot][3] = wasCustom ? 'C' : 'S';
            S.PageDirty = wasDirty;
            // The copy of the standard picture made for the editor goes again; one left behind
            // would only be shown as the picture it already is (quirk appearance-without-zbedit).
            if (madeNow) (void)dos::erase(picture);
            SignalError();
            S.MenuOpen = true;
            return ReopenMenu();
        }
        S.SelectionMade = true;
        S.RegraphRequest = true;
    } else if (S.DialogInput == "S") {
        entry[3] = 'S';
        S.PageDirty = true;
        SavePage();
        S.RegraphRequest = false;
        CloseMenu();
        Deselect();
        HidePointer();
        DrawPageIcons(S.PictureSlot - 1);
        S.MenuOpen = true;
        ReopenMenu();
    }
}

void AskAccessLevel() {
    std::string& entry = SelectedEntry();
    const char byDefault = entry.size() >= 6 ? entry[5] : 'N';
    S.DialogLines[1] = "No Access";
    S.DialogLines[2] = "No Modify";
    S.DialogLines[3] = "None     ";
    S.DialogLines[4] = std::string("(A,M,N) ") + byDefault + " ";
    S.DialogInput.clear();
    DialogBeside(1, 2, 4, IconDialogOffset(4));
    const std::string answer = FirstLetter();
    if (answer != "A" && answer != "M" && answer != "N") {
        S.DialogInput = std::string(1, byDefault);
        return;
    }
    S.PageDirty = true;
    if (answer == "N") {
        entry = entry.substr(0, 5);
    } else if (entry.size() > 5) {
        entry[5] = answer[0];
    } else {
        // An entry without a one-key letter gets the blank for none first, so that the level
        // lands in its own place and is not read as a key (quirk use-passwd-key-place).
        entry.resize(5, ' ');
        entry += answer;
    }
}

void PasswordCommand() {
    if (S.SelectedIcon <= 0 || SelectedEntry().size() <= 5) return SignalError();
    const std::string entry = SelectedEntry();
    S.DialogInput.clear();
    if (entry.size() > 6) {
        SetPasswordItem("Old Passwd");
        S.MenuOpen = true;
        ReopenMenu();
        AskPassword();
        if (S.DialogInput == entry.substr(6)) {
            SetPasswordItem("New Passwd");
            S.MenuOpen = true;
            ReopenMenu();
        } else {
            S.DialogInput = kEscText;
            SignalError();
        }
    }
    if (S.DialogInput != kEscText) {
        AskPassword();
        if (S.DialogInput != kEscText) {
            S.PageDirty = true;
            SelectedEntry() = entry.substr(0, 6) + S.DialogInput;
            SavePage();
        }
    }
    SetPasswordItem("Password");
    S.MenuOpen = true;
    ReopenMenu();
}

}  // namespace shell
