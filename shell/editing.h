// The shell's own editing of its menus: moving icons by dragging, creating icons with their
// labels and commands, deleting and changing them, and their access levels and passwords.
#pragma once

#include <string>

namespace shell {

// ---- Moving icons by dragging ----
// A right press (or a Ctrl+cursor key) on the occupied cell HitColumn, HitRow.
void StartDrag();
// The pointer moved while an icon is dragged: the picture follows it.
void DragMove();
// The right button is up: the icon takes the free slot under the pointer, goes into the
// sub-menu icon there, or goes back home.
void DropIcon();
// The dragged icon into the first free slot of the page of the sub-menu icon in slot `target`.
// False when it cannot go there: it is then in its own slot again.
bool MoveIntoSubMenu(int target);

// ---- Creating icons (the slot in SelectedIcon) ----
void CreateIcon();
void AskIconKind();  // "S" or "" in DialogInput
// Sets RunResident; with `change` ("RAM usage") a changed run mode adds the icon again.
void AskResident(bool change);
void EditIconText(bool fromMenu);
// The commands editor; writes ZB.TMP and adds the icon (again, with `existing`). `silent`
// takes the stored commands without showing the editor.
void EditIconCommands(bool existing, bool silent);
void DrawCommandLines();  // inside the commands editor's window
void DrawIconAt(int slot);

// ---- Deleting and changing icons ----
// Removes the icon in SelectedIcon through ZBDEL. `fromMenu` asks for the password and a
// confirmation and frees the slot; without it the entry stays for the icon to be added again.
// True when the icon's registration is gone.
bool DeleteIcon(bool fromMenu);
// The "Alt Key" dialog: the letter typed (upper-cased, one character), nothing, or ESC in
// DialogInput.
void AskOneKey();
void AskPictureKind();  // the same for "S" or "C"
void AppearanceCommand();
void AskAccessLevel();
void PasswordCommand();

// The answer of a one-letter dialog: its first character upper-cased, "" when nothing was
// typed (ESC stays ESC).
std::string FirstLetter();
// The text offset of the icon dialogs: `chars` CharWidths and the IconWidth (one CharWidth
// less where the build says so).
int IconDialogOffset(int chars);

}  // namespace shell
