// ShellState: the one global record of the shell. The page model, the layout, the pointer, the
// flags of the two loops, the settings, the clock and the pull-down menu all live here; every
// routine of the shell, the overlaid ones included, reads and writes it directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/page_file.h"
#include "common/text_lines.h"
#include "platform/bios/idle_poll.h"
#include "shell/builds/build.h"

namespace shell {

constexpr int kSlots = zb::kMaxPositions;  // icon positions of a page
constexpr int kMenuColumns = 4;            // pull-down columns of the menu bar
constexpr int kMenuRows = 5;               // item rows per column
constexpr int kDialogLines = 9;            // DialogLines 1..9
constexpr size_t kDialogInputMax = 50;
constexpr size_t kEntryMax = zb::kMaxEntryLength;
// A label line in memory holds one character more than the label editor stores, so a page
// written by hand keeps its eleventh character on the screen.
constexpr size_t kLabelMax = 11;
constexpr size_t kCmdLineMax = zb::bound::kShell;  // a ZB.CMD or ZB.USR line
const std::string kEscText = "\x1b";               // DialogInput when the user pressed ESC

using ImageBuffer = std::vector<uint8_t>;

// A window that is open: its place and what it covers (the window and its shadow, 3 pixels
// left and 2 down), put back when it closes.
struct SavedWindow {
    int left, top, right, bottom;
    ImageBuffer area;
};

// The layout of the display in use is held once, as the record's base: IconWidth, the gaps,
// GridTop, the character and line sizes, the menu's and the clock's places and sizes are its
// fields (InitShellOverlay puts the display's row there).
struct ShellStateRecord : DisplayLayout {
    // ---- Start-up and the two loops ----
    std::string DisplayLetter;
    std::string ShellDir;
    char HomeDrive = 'C';
    int StartupNumber = 0;
    bool UseExpandedMemory = true;
    int GraphDriver = 0, GraphMode = 0;  // chosen at start, reused for every return
    bool SelectionMade = false;
    bool LeaveShell = false;
    bool TextModeRequest = false;
    bool RegraphRequest = false;
    bool OnePageBlank = false;
    bool PageDirty = false;
    std::string CmdLine;
    std::string DialogInput;
    std::array<std::string, kDialogLines + 1> DialogLines;  // 1..9

    // ---- Settings and their saved state ----
    bool AnalogClock = true;
    bool LabelsOn = true;
    int ColourScheme = 1;
    char SavedClockStyle = 'A';
    char SavedLabels = 'T';
    int SavedColourScheme = 1;
    char MouseSpeed = 'N';
    int BlankAfter = 0;
    std::string BlankAfterText = "00";
    std::string SavedSettings;  // the six setting characters as last loaded or saved

    // ---- Page model ----
    std::array<std::string, kSlots + 1> IconTable;  // slot 0 is the scratch slot
    std::array<std::array<std::string, 3>, kSlots + 1> IconLabels;
    int IconCount = 0;
    std::string CurrentPage = "01";
    // The page as this session last read or saved it: what another session changed since is
    // told from it when the page is saved (shell/page_merge.h).
    zb::PageFile LoadedPage;
    // Cells whose icon another session changed, drawn anew when no menu or window covers them.
    std::vector<int> CellsToRedraw;

    // ---- Layout (the display's row of the build's table is the record's base; these follow
    // from it and from the screen graphics started in) ----
    int ColumnPitch = 0, RowPitch = 0;
    int GridRight = 0;
    int LabelOffset = 0;
    int MaxX = 0, MaxY = 0;
    int IconBytes = 0;  // bytes read from a custom picture file

    // ---- Pictures ----
    ImageBuffer StdAppPicture, StdSubPicture;
    ImageBuffer IconBuffer;    // a custom picture as read; the highlighted cell's normal look
    ImageBuffer PointerImage;  // always put with exclusive-or
    ImageBuffer LogoPicture;   // empty when there is no logo file

    // ---- Pointer, keyboard, selection ----
    int PointerX = 0, PointerY = 0;
    int PrevPointerX = 0, PrevPointerY = 0;
    int PointerMaxX = 0, PointerMaxY = 0;
    int MouseFunction = 0, MouseButtons = 0, MouseDX = 0, MouseDY = 0;
    bool PointerShown = false;  // the sprite is on the screen at (PointerShownX, PointerShownY)
    int PointerShownX = 0, PointerShownY = 0;
    uint8_t LastKey = 0;
    bool EnterPressed = false;
    bool CtrlMoveKey = false;
    int SelectedIcon = 0;
    int SelectedColumn = 0, SelectedRow = 0;
    // The cell of (SelectedColumn, SelectedRow) shows inverted, its normal look in IconBuffer.
    // An icon chosen by Alt+letter or F10 is selected without a highlight.
    bool HighlightShown = false;
    int SelectSecond = 0;
    int HitSlot = 0, HitColumn = 0, HitRow = 0;
    bool ClickLatch = false;
    bool Dragging = false;
    // The screen under the dragged picture; held only while an icon is dragged.
    ImageBuffer DragBackground;
    // What the last poll saw: its buttons, and whether it found nothing (then the next poll
    // sleeps first).
    bios::IdlePoll Poll;

    // ---- Screen blanker ----
    int IdleMinutes = -1;
    bool ScreenShown = true;
    bool OnePageScreen = true;
    int SavedClockX = 0, SavedClockY = 0;
    int SaverStepX = 1, SaverStepY = -1;
    ImageBuffer ClockSave;

    // ---- Pull-down menu ----
    std::array<std::array<std::string, kMenuRows + 1>, kMenuColumns> MenuTexts;  // rows 1..5
    std::array<int, kMenuColumns> ItemCounts{};
    bool MenuOpen = false;
    std::array<bool, kMenuColumns> MenuShown{};
    int MenuColumn = 0;
    int MenuItem = 0;
    int MenuHighlightY = 0;
    ImageBuffer MenuBackground, MenuBarSave, MenuMark;

    // ---- Clock ----
    int Hour = 0, Minute = 0, Second = 0, Hundredths = 0;
    int Year = 1980, Month = 1, Day = 1, DayOfWeek = 0;
    int HourPos = 0;
    int ClockSecond = -1, ClockMinute = -1, ClockHourPos = -1;
    bool ClockRefreshLatch = false;
    // ClockX and ClockY are the layout's, moved by the blanker while the screen is blank.
    std::string DateText;

    // ---- Dialogs ----
    std::vector<SavedWindow> OpenWindows;  // innermost last
    bool PasswordEntry = false;
    int EditScroll = 1;
    int EditFirstLine = 1;
    bool EditMovedUp = false;
    bool EditAgain = false;
    int EditWidth = 24;  // characters the line editor shows

    // ---- Creating and changing icons ----
    bool RunResident = false;   // the icon being added runs resident (type R or P)
    bool HasParameter = false;  // one of its command lines holds "%1" (type P)
    std::string PreviousEntry;  // the old entry of an icon being added again, else 4 blanks
    int PictureSlot = 0;        // the slot whose picture "Appearance" changes
};

extern ShellStateRecord ShellState;
// The record under its short name, as every routine of the shell uses it.
inline ShellStateRecord& S = ShellState;

// Resets the record to its state before start-up (tests start every shell afresh).
void ResetShellState();

}  // namespace shell
