// The options menu's commands: one command per press of the left button (or Enter) on a
// highlighted item, each making its own availability checks (the dimming is only a hint)
// (quirk options-menu).
#include <cctype>

#include "shell/builds/build.h"
#include "shell/editing.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {
namespace {

// The mouse speed letter follows the item's text from this character (0-based).
constexpr size_t kMouseSpeedAt = 10;  // "Mouse Spd:" + letter

bool IconSelected() {
    return S.SelectedIcon > 0;
}
bool ApplicationSelected() {
    return IconSelected() && EntryOf(S.SelectedIcon).type != 'S';
}

// The protected-icon check of the commands in columns 1 and 2: an icon with an access level
// asks for its password; the pointer then goes back onto the command's own item (column
// `column`, the row under MenuRowY(row + 1)) and the pull-down is drawn again before the
// answer is compared. True when the command may go on.
bool PasswordGiven(int column, int row) {
    const zb::IconEntry entry = EntryOf(S.SelectedIcon);
    if (entry.access == 0) return true;
    AskPassword();
    S.PointerX = column * S.MenuWidth + S.IconWidth;
    S.PointerY = MenuRowY(row + 1);
    ReopenMenu();
    return S.DialogInput == entry.password;
}

// ---- Column 0: Setup ----

void TextMode() {
    S.TextModeRequest = true;
    S.SelectionMade = true;
    S.SelectedIcon = 0;
}

void SwitchLabels() {
    CloseMenu();
    if (S.LabelsOn)
        SwitchLabelsOff();
    else
        SwitchLabelsOn();
    ReopenMenu();
}

void NextMouseSpeed() {
    switch (S.MouseSpeed) {
        case 'S':
            S.MouseSpeed = 'N';
            break;
        case 'N':
            S.MouseSpeed = 'F';
            break;
        default:
            S.MouseSpeed = 'S';
            break;
    }
    std::string& text = S.MenuTexts[0][4];
    text = text.substr(0, kMouseSpeedAt) + S.MouseSpeed;
    S.PageDirty = true;
    ReopenMenu();
}

// The main loop saves when the scheme differs from the one loaded.
void NextColourScheme() {
    S.ColourScheme = S.ColourScheme % kBuild.colourSchemes + 1;
    ApplyColourScheme();
}

void SetupColumn(int item) {
    switch (item) {
        case 1:
            return TextMode();
        case 2:
            return SwitchLabels();
        case 3:
            return BlankAfterDialog();
        case 4:
            return NextMouseSpeed();
        case 5:
            if (kBuild.colourSchemes > 1) NextColourScheme();
            return;
    }
}

// ---- Column 1: Icons ----

void CreateIconCommand() {
    if (IconSelected()) return SignalError();
    if (S.PageDirty) SavePage();
    FindFreeSlot();
    if (S.SelectedIcon == 0) return SignalError();  // the page is full
    CreateIcon();
}

void UsePasswordCommand() {
    if (!IconSelected()) return SignalError();
    const zb::IconEntry entry = EntryOf(S.SelectedIcon);
    if (entry.access != 0) {
        AskPassword();
        S.PointerX -= S.MenuWidth;
        S.PointerY = MenuRowY(3);
        ReopenMenu();
        if (S.DialogInput != entry.password) {
            S.DialogInput = kEscText;
            return SignalError();
        }
    }
    AskAccessLevel();
    // Each change of an icon is saved at once, onto the page as it stands (quirk saved-at-once).
    if (S.PageDirty) SavePage();
}

void RamUsageCommand() {
    if (!ApplicationSelected()) return SignalError();
    if (!PasswordGiven(1, 3)) return SignalError();
    AskResident(true);
}

// No password is asked: the key is no protection of the icon. A letter another icon of the
// page already has is refused and leaves this icon without a key.
void AltKeyCommand() {
    if (!IconSelected()) return SignalError();
    AskOneKey();
    if (S.DialogInput == kEscText) return;
    const char typed = S.DialogInput.empty() ? ' ' : S.DialogInput[0];
    char key = typed >= 'A' && typed <= 'Z' ? typed : ' ';
    for (int n = 1; key != ' ' && n <= S.IconCount; ++n) {
        if (n == S.SelectedIcon || !Occupied(n) || EntryOf(n).key != typed) continue;
        key = ' ';
        S.DialogInput = " ";
        SignalError();
    }
    // A 4-character entry gets the key's place.
    std::string& entry = S.IconTable[S.SelectedIcon];
    if (entry.size() <= zb::entry_at::kKey) entry.resize(zb::entry_at::kKey + 1, ' ');
    entry[zb::entry_at::kKey] = key;
    S.PageDirty = true;
    SavePage();
}

void DeleteIconCommand() {
    DeleteIcon(true);
    ReopenMenu();
}

void IconsColumn(int item) {
    switch (item) {
        case 1:
            return CreateIconCommand();
        case 2:
            return UsePasswordCommand();
        case 3:
            return RamUsageCommand();
        case 4:
            return AltKeyCommand();
        case 5:
            return DeleteIconCommand();
    }
}

// ---- Column 2: Modify ----

void IconTextCommand() {
    if (!IconSelected()) return SignalError();
    if (!PasswordGiven(2, 1)) return SignalError();
    EditIconText(true);
}

void IconCommandsCommand() {
    if (!ApplicationSelected()) return SignalError();
    S.RunResident = EntryOf(S.SelectedIcon).type != 'B';
    if (!PasswordGiven(2, 2)) return SignalError();
    EditIconCommands(true, false);
}

void ModifyColumn(int item) {
    switch (item) {
        case 1:
            return IconTextCommand();
        case 2:
            return IconCommandsCommand();
        case 3:
            return PasswordCommand();
        case 4:
            return AppearanceCommand();
    }
}

// ---- Column 3: Clock ----

void ClockColumn(int item) {
    switch (item) {
        case 1:
            ToggleClockStyle();
            return ReopenMenu();
        case 2:
            return SetTimeDialog();
        case 3:
            return SetDateDialog();
    }
}

}  // namespace

void AskOneKey() {
    S.DialogLines[1] = "One key";
    S.DialogLines[2] = "launch";
    S.DialogLines[3] = std::string("Alt + ") + EntryOf(S.SelectedIcon).key + " ";
    S.DialogInput.clear();
    DialogBeside(1, 4, 3, S.CharWidth + S.IconWidth - kBuild.dialogOffsetLess * S.CharWidth);
    if (!S.DialogInput.empty() && S.DialogInput != kEscText)
        S.DialogInput = std::string(
            1, static_cast<char>(std::toupper(static_cast<unsigned char>(S.DialogInput[0]))));
}

void RunMenuCommand() {
    if (S.ClickLatch) return;
    const int column = S.MenuColumn, item = S.MenuItem;
    // An item below a column's last one is no item (column 0 has four on two colours).
    if (column >= 0 && column < kMenuColumns && item >= 1 && item <= S.ItemCounts[column]) {
        switch (column) {
            case 0:
                SetupColumn(item);
                break;
            case 1:
                IconsColumn(item);
                break;
            case 2:
                ModifyColumn(item);
                break;
            case 3:
                ClockColumn(item);
                break;
        }
    }
    S.ClickLatch = true;
}

}  // namespace shell
