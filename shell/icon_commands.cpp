// The commands that create, change, delete and protect icons, as far as they are built: each
// makes the checks it makes before it starts and then refuses with the error signal,
// changing nothing, until its dialogs are built.
#include "shell/editing.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {

// "Create Icon" found the free slot in SelectedIcon; a refused creation gives it back.
void CreateIcon() {
    S.SelectedIcon = 0;
    SignalError();
}

void AskResident(bool /*change*/) {
    SignalError();
}

void EditIconText(bool /*fromMenu*/) {
    SignalError();
}

void EditIconCommands(bool /*existing*/, bool /*silent*/) {
    SignalError();
}

// No icon, and the way back to the root page (S01), can never be deleted.
void DeleteIcon(bool /*fromMenu*/) {
    if (S.SelectedIcon <= 0 || EntryId(EntryOf(S.SelectedIcon)) == "S01") return SignalError();
    SignalError();
}

void AppearanceCommand() {
    if (S.SelectedIcon <= 0) return SignalError();
    SignalError();
}

void AskAccessLevel() {
    SignalError();
}

// Only an icon with an access level has a password to change.
void PasswordCommand() {
    if (S.SelectedIcon <= 0 || EntryOf(S.SelectedIcon).access == 0) return SignalError();
    SignalError();
}

}  // namespace shell
