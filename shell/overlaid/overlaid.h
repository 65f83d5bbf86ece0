// The overlaid routines: the shell's start-up and page-file routines, the screen frame, the
// clock panels, windows and dialogs, help and the error signal. They take integers, return
// nothing and pass their results in ShellState. They are linked into the program (there is
// no overlay file to load).
#pragma once

namespace shell {

// Start-up, in this order: layout, pictures and settings; the page CurrentPage; the rest.
void InitShellOverlay();
void LoadPage();
void FinishStartup();

// The page file of CurrentPage, with the settings in the root page's header.
void SavePage();
// SelectedIcon := the first free position of the page, or 0 when it is full.
void FindFreeSlot();

// The screen frame, menu bar and logo; starts every outer pass with a clean selection.
void DrawShellScreen();
void ApplyColourScheme();
// LabelsOn set or cleared, and the page drawn again: the standard pictures with or without
// their label lines.
void SwitchLabelsOn();
void SwitchLabelsOff();

// The clock panel: empty dial or digital background; the next tick draws the rest.
void DrawAnalogFace();
void DrawDigitalFace();
void ToggleClockStyle();
void MoveSaverClock();

// Windows and dialogs. Positions inside an open window are relative to its top-left corner.
void OpenWindow(int left, int top, int right, int bottom);
void CloseWindow(int savedBytes);
void InputDialog(int left, int row, int right, int lines, int textOffset);
void EditLine(int x, int y);

void ShowHelp();
void SignalError();

// ZBADD enters the icon of SelectedIcon (see RunResident, HasParameter, PreviousEntry) and its
// code completes the entry; on any failure the slot is "0" again and the error is signalled.
void AddIcon();
// The picture shown at (x, y) as the custom picture file of the icon in PictureSlot.
void SaveCellPicture(int x, int y);

}  // namespace shell
