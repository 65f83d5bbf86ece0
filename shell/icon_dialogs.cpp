// Creating an icon: its kind, whether it runs resident, its label lines and its command lines,
// handed to ZBADD in ZB.TMP. The label and commands editors also change existing icons.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

#include "common/page_file.h"
#include "common/sections.h"
#include "common/text_lines.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"
#include "shell/builds/build.h"
#include "shell/database_change.h"
#include "shell/editing.h"
#include "shell/grid.h"
#include "shell/overlaid/overlaid.h"
#include "shell/registration.h"
#include "shell/shell.h"

namespace shell {
namespace {

constexpr size_t kLabelStored = 10;  // characters of a label line the editor keeps
constexpr int kCommandLines = 8;     // the commands editor's lines (DialogLines 1..8)
constexpr int kCommandsShown = 24;   // characters of a command line on the screen
constexpr int kGlyphPx = 8;          // the editors write in the 8x8 font
constexpr const char* kHandOverTemp = "ZBTMP.TMP";

void Prompt(std::initializer_list<std::string> lines) {
    int k = 0;
    for (const std::string& line : lines) S.DialogLines[++k] = line;
}

void LabelPlace(int line, int& x, int& y) {
    x = 2 * S.CharWidth;
    y = (kBuild.labelLines == 2 ? 5 * S.CharHeight : 0) + line * S.LineHeight;
}

// Command line i sits where a dialog's line i does: inside the window, clear of its frame.
int CommandY(int i) {
    return 2 + (i - 1) * S.LineHeight;
}

int WindowBytes(int left, int top, int right, int bottom) {
    return static_cast<int>(graph::imageSize(left - 3, top, right, bottom + 2));
}

// Writes the non-empty lines 1..last to ZB.TMP (through a temporary, so that it is whole
// whenever ZBADD reads it); false when the file cannot be written (quirk zb-tmp-unwritable).
bool WriteHandOver(int last) {
    std::vector<std::string> lines;
    for (int k = 1; k <= last; ++k) {
        if (S.DialogLines[k].empty()) continue;
        if (S.DialogLines[k].find("%1") != std::string::npos) S.HasParameter = true;
        lines.push_back(S.DialogLines[k]);
    }
    return zb::rewriteFile(zb::kHandOverFile, kHandOverTemp, lines) == dos::kOk;
}

// The icon's command lines from its ZB.USR section into DialogLines 1..9. False when the
// section is not there or cannot be read whole.
bool ReadStoredCommands(const std::string& id, int& count) {
    dos::TextFile file;
    count = 0;
    const bool found = FindCommandSection(".USR", id, file);
    std::string line;
    while (found && file.readLine(line, kCmdLineMax) && !zb::beginsWithColon(line))
        if (count < kDialogLines) S.DialogLines[++count] = line;
    const dos::Error closed = file.isOpen() ? file.close() : dos::kOk;
    return found && closed == dos::kOk;
}

// The interactive part of the commands editor; `i` is where it ended.
void EditCommandLines(int& i) {
    i = 1;
    for (;;) {
        S.EditMovedUp = false;
        S.DialogInput = S.DialogLines[i];
        const int length = static_cast<int>(S.DialogInput.size());
        const int scroll = length > kCommandsShown ? length - kCommandsShown + 1 : 1;
        const bool redraw = scroll != S.EditScroll || S.EditAgain;
        S.EditScroll = scroll;
        if (redraw) DrawCommandLines();
        EditLine(S.ColumnGap / 2, CommandY(i));
        if (S.DialogInput != kEscText) S.DialogLines[i] = S.DialogInput;
        if (S.EditMovedUp) {
            i = std::max(1, i - 1);
            S.DialogInput = "\r";
        } else if (S.DialogInput.empty()) {
            if (!S.DialogLines[i + 1].empty()) {
                // An emptied line goes; the lines under it move up.
                int k = i;
                while (k < kDialogLines && !S.DialogLines[k + 1].empty()) {
                    S.DialogLines[k] = S.DialogLines[k + 1];
                    ++k;
                }
                S.DialogLines[k].clear();
                S.DialogInput = S.DialogLines[i];
                S.EditAgain = true;
            } else {
                i = std::max(1, i - 1);
            }
        } else if (!S.EditAgain) {
            ++i;
        }
        // ESC or an empty line at a command line ends the editor (quirk creation-esc).
        if (S.DialogInput.empty() || S.DialogInput == kEscText) return;
        if (i > kCommandLines) {
            i = kCommandLines;
            return;
        }
    }
}

void SetWindowFace() {
    graph::setFillStyle(graph::kSolidFill, kBuild.colours.windowFace);
}

// Before an icon is added again its old registration goes; both tools must then be there and
// every file they rewrite, for the old type and the new, writable (quirk readd-checked).
bool ToolsReady() {
    const char type = S.IconTable[S.SelectedIcon][0];
    const char newType = S.RunResident ? 'R' : 'B';
    return dos::exists("ZBADD.EXE") && dos::exists("ZBDEL.EXE") && DatabaseWritable(type) &&
           DatabaseWritable(newType);
}

}  // namespace

void DrawIconAt(int slot) {
    graph::setTextJustify(graph::kCenterText, graph::kCenterText);
    graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
    graph::setColor(0);
    DrawIcon(CellX(SlotColumn(slot)), CellTop(SlotRow(slot)), slot);
}

std::string FirstLetter() {
    if (S.DialogInput.empty()) return "";
    return std::string(
        1, static_cast<char>(std::toupper(static_cast<unsigned char>(S.DialogInput[0]))));
}

int IconDialogOffset(int chars) {
    return (chars - kBuild.dialogOffsetLess) * S.CharWidth + S.IconWidth;
}

void CreateIcon() {
    const int slot = S.SelectedIcon;
    S.IconLabels[slot] = {};
    AskIconKind();
    S.IconTable[slot] = S.DialogInput + S.IconTable[slot];
    const bool subMenu = S.IconTable[slot][0] == 'S';
    if (!subMenu) {
        S.PointerY = MenuRowY(4);
        ReopenMenu();
        AskResident(false);
    }
    S.PointerX += S.MenuWidth;
    S.PointerY = S.LineHeight;
    ReopenMenu();
    EditIconText(false);
    if (S.PageDirty) {
        if (!subMenu) {
            S.PointerY = MenuRowY(3);
            ReopenMenu();
        }
        EditIconCommands(false, false);
    } else {
        S.IconTable[slot] = "0";
    }
    S.SelectedIcon = 0;
    S.PageDirty = true;
}

void AskIconKind() {
    Prompt({"Application", "or", "Sub-menu?", "(A or S) A "});
    S.DialogInput.clear();
    DialogBeside(1, 1, 4, IconDialogOffset(5));
    S.DialogInput = S.DialogInput.find_first_of("Ss") != std::string::npos ? "S" : "";
}

void AskResident(bool change) {
    const bool batch = S.IconTable[S.SelectedIcon][0] == 'B';
    const std::string byDefault = change && batch ? "N" : "Y";
    S.RunResident = byDefault == "Y";
    Prompt({"Run with ZB", "resident?", "(Y or N) " + byDefault + " "});
    S.DialogInput.clear();
    DialogBeside(1, 3, 3, IconDialogOffset(5));
    const std::string answer = FirstLetter();
    if (answer == "N") S.RunResident = false;
    if (answer == "Y") S.RunResident = true;
    // "RAM usage": a changed run mode adds the icon again with its stored commands
    // (quirk icon-cmnds-readds).
    if (change && batch == S.RunResident) EditIconCommands(true, true);
}

void EditIconText(bool fromMenu) {
    const int slot = S.SelectedIcon;
    const int left = 2 * S.MenuWidth + S.MenuLeft, top = S.MenuTop + S.LineHeight;
    const int right = 3 * S.MenuWidth + S.MenuLeft;
    const int bottom = S.MenuTop + S.CharHeight + 4 * S.LineHeight;
    OpenWindow(left, top, right, bottom);
    if (S.PageDirty) SavePage();
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kLeftText, graph::kTopText);
    graph::setColor(kBuild.colours.windowText);
    int x = 0, y = 0;
    for (int line = 1; line <= kBuild.labelLines; ++line) {
        LabelPlace(line, x, y);
        graph::outTextXY(x, y, S.IconLabels[slot][line - 1]);
    }
    // The field shows what fits in the window; a label keeps its first 10 characters.
    S.EditWidth = (right - left - 2 * S.CharWidth - 4) / kGlyphPx - 1;
    for (int line = 1; line <= kBuild.labelLines;) {
        S.PageDirty = true;
        S.DialogInput = S.IconLabels[slot][line - 1];
        S.EditMovedUp = false;
        S.EditScroll = 1;
        LabelPlace(line, x, y);
        EditLine(x, y);
        if (S.DialogInput == kEscText) {
            S.PageDirty = false;
            break;
        }
        S.IconLabels[slot][line - 1] = S.DialogInput.substr(0, kLabelStored);
        // Typing on past the field keeps the line: what a label cannot hold is dropped
        // (quirk label-editor-width).
        if (S.EditAgain) continue;
        line = S.EditMovedUp ? std::max(1, line - 1) : line + 1;
    }
    S.EditWidth = kCommandsShown;
    CloseWindow(WindowBytes(left, top, right, bottom));
    if (!fromMenu) return;
    if (S.PageDirty) {
        SavePage();
        if (S.IconTable[slot][0] == 'S') EraseIcons(slot, slot);
        CloseMenu();
        Deselect();
        DrawIconAt(slot);
    } else {
        LoadPage();
    }
    S.MenuOpen = true;
    ReopenMenu();
}

void EditIconCommands(bool existing, bool silent) {
    S.HasParameter = false;
    S.EditAgain = false;
    S.DialogInput.clear();
    S.EditFirstLine = 1;
    S.PreviousEntry = "    ";
    int slot = S.SelectedIcon;
    const std::string entry = S.IconTable[slot];
    const std::array<std::string, 3> labels = S.IconLabels[slot];
    // From ZB.TMP to the saved page, once the last answer is in (see DatabaseChange).
    std::optional<DatabaseChange> change;
    const auto begin = [&] {
        change.emplace(IconChangeFiles());
        if (!change->held()) S.DialogInput = kEscText;
    };
    if (entry[0] == 'S') begin();
    if (entry[0] != 'S') {
        const int left = 2 * S.MenuWidth + S.MenuLeft, top = 2 * S.LineHeight + S.MenuTop;
        const int right = 4 * S.MenuWidth + S.CharWidth + S.ColumnGap;
        const int bottom = S.MenuTop + S.CharHeight + 10 * S.LineHeight;
        if (!silent) OpenWindow(left, top, right, bottom);
        for (int k = 1; k <= kDialogLines; ++k) S.DialogLines[k].clear();
        int stored = 0;
        // Adding an icon again without its stored commands would lose them.
        if (existing && !ReadStoredCommands(entry.substr(0, 3), stored) && silent)
            S.DialogInput = kEscText;
        S.EditScroll = 1;
        if (existing && !silent) DrawCommandLines();
        int last = std::min(stored + 1, kCommandLines);
        if (!silent) EditCommandLines(last);
        if (S.DialogInput != kEscText) begin();
        if (S.DialogInput != kEscText && !WriteHandOver(last)) {
            SignalError();
            S.DialogInput = kEscText;
        }
        if (!silent) CloseWindow(WindowBytes(left, top, right, bottom));
        if (existing && S.DialogInput != kEscText) {
            S.PreviousEntry = entry;
            if (!ToolsReady() || !DeleteIcon(false)) S.DialogInput = kEscText;
        }
    }
    if (S.DialogInput == kEscText) {
        if (!existing) S.IconTable[slot] = "0";
        return;
    }
    AddIcon();
    // A failed addition has given the slot back and signalled: there is nothing to save, and
    // the change is undone (an icon added again keeps its old registration and entry).
    bool added = Occupied(slot);
    if (!added && existing) {
        S.IconTable[slot] = entry;
        S.IconLabels[slot] = labels;
    }
    if (added) {
        const std::string id = S.IconTable[slot].substr(0, 3);
        SavePage();
        // Not saved (the page cannot be read or written now, or another session filled it):
        // the change is undone whole, the registration with it.
        added = !S.PageDirty;
        if (added) {
            change->Done();
            for (int n = 1; n <= S.IconCount; ++n)
                if (Occupied(n) && S.IconTable[n].substr(0, 3) == id) slot = n;
        } else {
            S.IconTable[slot] = existing ? entry : zb::kEmptyPosition;
            S.IconLabels[slot] = existing ? labels : std::array<std::string, 3>{};
            S.PageDirty = false;
        }
    }
    change.reset();
    CloseMenu();
    if (existing) Deselect();
    if (added) {
        SavePage();
        DrawIconAt(slot);
    }
    S.MenuOpen = true;
    ReopenMenu();
}

void DrawCommandLines() {
    SetWindowFace();
    graph::bar(S.CharWidth, 1, 2 * S.MenuWidth + S.ColumnGap - 2 * S.CharWidth,
               8 * S.LineHeight - 2);
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kLeftText, graph::kTopText);
    graph::setColor(kBuild.colours.windowText);
    const size_t from = static_cast<size_t>(S.EditScroll - 1);
    for (int k = S.EditFirstLine; k < S.EditFirstLine + kCommandLines && k <= kDialogLines; ++k) {
        const std::string& line = S.DialogLines[k];
        if (from < line.size())
            graph::outTextXY(S.ColumnGap / 2, CommandY(k - S.EditFirstLine + 1),
                             line.substr(from, static_cast<size_t>(S.EditScroll + kCommandsShown)));
    }
}

}  // namespace shell
