// The shell's own editing of its menus: moving icons by dragging, creating icons with their
// labels and commands, deleting and changing them, and their access levels and passwords.
#pragma once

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
void AskResident(bool change);
void EditIconText(bool fromMenu);
void EditIconCommands(bool existing, bool silent);

// ---- Deleting and changing icons ----
void DeleteIcon(bool fromMenu);
// The "Alt Key" dialog: the letter typed (upper-cased, one character), nothing, or ESC in
// DialogInput.
void AskOneKey();
// The "Appearance" command: the standard or a custom picture.
void AppearanceCommand();

// ---- Access levels and passwords ----
void AskAccessLevel();
// The "Password" command: the selected protected icon's password.
void PasswordCommand();

}  // namespace shell
