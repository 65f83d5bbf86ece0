// The shell's own routines: start-up and the two loops, the icon page, the pointer and
// selection, the screen blanker, the pull-down menu, the clock and the two prompts of the
// main loop.
#pragma once

#include <string>

#include "common/page_file.h"
#include "shell/shell_state.h"

namespace dos {
class TextFile;
}

namespace shell {

// ---- Start-up, loops, resident runs ----
[[noreturn]] void ShellMain();
bool StartGraphics();     // false when graphics cannot start even with detection
void ReturnToGraphics();  // StartGraphics, or the end of the shell when it fails
void LeaveGraphics();
void RunOuterLoop();
// Leaves graphics, carries out the icon's ZB.CMD section and comes back (unless it was
// "&quit").
void RunResident();
// The section finder: opens ShellDir\ZB + extension and reads up to the header ":" + id.
// False when the file cannot be opened or the header is not there.
bool FindCommandSection(const std::string& extension, const std::string& id, dos::TextFile& file);
// One ZB.CMD line with %1 replaced by `parameter` and the prompt text removed.
std::string SubstituteParameter(const std::string& line, const std::string& parameter);
// The exit code of an entry's code, or -1 when characters 2 and 3 are no code 1..254.
int EntryExitCode(const zb::IconEntry& entry);
// The "ZBnn.DAT" name of CurrentPage.
std::string CurrentPageFile();

// ---- Icon page ----
void DrawIcon(int x, int y, int slot);
void DrawPageIcons(int after);
void EraseIcons(int from, int downTo);
void OpenSubMenu();
// The cells another session changed (CellsToRedraw) drawn as the page now stands, once no
// pull-down, window or drag covers the grid (quirk other-sessions-shown).
void ShowPageAsItStands();
void SetBackgroundFill();
bool Occupied(int slot);  // the entry compares greater than "0"
// The fields of a slot's entry. An entry of fewer than 4 characters (a damaged page) still
// has its type letter and what there is of its code; its picture letter is then 0.
zb::IconEntry EntryOf(int slot);
// Type letter and code: the icon id that names the icon's sections and picture file.
std::string EntryId(const zb::IconEntry& entry);
bool RootPageShown();  // CurrentPage is the root page

// ---- Pointer, keyboard, selection, blanker ----
void MouseCall();
void ResetPointer();
void PollInput();
void ShowPointer();
void HidePointer();
void IconPress();
// Steps 3 and 4 of an inner pass: the buttons of this poll, after PollInput.
void ActOnButtons();
void Deselect();
// The highlighted cell, drawn anew, shows inverted again (its new look saved for Deselect).
void HighlightAgain();
void BlankScreen();
void WakeScreen();

// ---- Pull-down menu ----
void InitMenuTable();
void OpenMenuAtPointer();
void TrackMenu();
void CloseMenu();
void ReopenMenu();
bool ItemAvailable(int column, int item);
void RunMenuCommand();

// ---- Clock ----
void ReadTime();
void ClockTick();
void DrawMinutes();
void DrawHourAndDate();
void DrawNumerals();
void EraseHand(int thickness, int pos, int rx, int ry);
void DrawHand(int thickness, int pos, int rx, int ry, int colour);
void DrawDigit(int x, int y, char character);
int HourHandPosition();

// ---- Numbers and prompts ----
// A decimal number of 16 bits, with an optional sign, and nothing else in the text; false
// (and `value` unchanged) for anything else.
bool ReadNumber(const std::string& text, int& value);
// The same number, 0 for a text that is none.
int NumberValue(const std::string& text);
// The pointer's y on pull-down row k - 1, where a dialog puts it back before the pull-down is
// redrawn: k line heights down (one CharHeight higher on CGA).
int MenuRowY(int k);
// InputDialog beside pull-down column `column`, row `row` (between the column's edges), shown
// again while the answer runs on past the visible field, so that a long answer is typed to
// its end (Enter, cursor up or down, or ESC).
void DialogBeside(int column, int row, int lines, int textOffset);
void AskPassword();
void AskParameter();

// ---- Settings dialogs ----
void SetTimeDialog();
void SetDateDialog();
void BlankAfterDialog();

}  // namespace shell
