// Windows and dialogs: a window saves what it covers and draws itself with a shadow; the
// input dialog shows its prompt lines beside a menu row and reads one answer with the line
// editor.
#include <algorithm>
#include <vector>

#include "platform/bios/bios.h"
#include "platform/graphics/graph.h"
#include "shell/builds/build.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {
namespace {

constexpr int kGlyphPx = 8;      // the dialogs write in the 8x8 font
constexpr int kMarginPx = 4;     // text inside a window starts this far from its left edge
constexpr int kMarginTopPx = 2;  // and a dialog's first line this far below its top
constexpr int kVisibleMax = 24;  // characters a dialog's answer shows at most

void ViewWindow(const SavedWindow& w) {
    graph::setViewPort(w.left, w.top, w.right, w.bottom, true);
}

void DrawField(int x, int y) {
    const std::string& text = S.DialogInput;
    const size_t from = static_cast<size_t>(std::max(1, S.EditScroll) - 1);
    const std::string shown =
        S.PasswordEntry ? "" : (from < text.size() ? text.substr(from, S.EditWidth) : "");
    graph::setFillStyle(graph::kSolidFill, kBuild.colours.windowFace);
    graph::bar(x, y, x + (S.EditWidth + 1) * kGlyphPx, y + kGlyphPx);
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kLeftText, graph::kTopText);
    graph::setColor(kBuild.colours.windowText);
    graph::outTextXY(x, y, shown + "_");
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return tail.size() <= text.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void OpenWindow(int left, int top, int right, int bottom) {
    const BuildColours& c = kBuild.colours;
    graph::setViewPort(0, 0, S.MaxX, S.MaxY, true);
    SavedWindow w{left, top, right, bottom, {}};
    graph::getImage(left - 3, top, right, bottom + 2, w.area);
    graph::setFillStyle(graph::kSolidFill, c.windowShadow);
    graph::bar(left - 3, top + 2, right - 3, bottom + 2);
    graph::setFillStyle(graph::kSolidFill, c.windowFace);
    graph::bar(left, top, right, bottom);
    graph::setColor(c.windowText);
    graph::setLineStyle(graph::kSolidLn, 0, graph::kNormWidth);
    graph::rectangle(left, top, right, bottom);
    S.OpenWindows.push_back(std::move(w));
    ViewWindow(S.OpenWindows.back());
}

// The saved area knows its own size; `savedBytes` is what the caller computed for it.
void CloseWindow(int /*savedBytes*/) {
    graph::setViewPort(0, 0, S.MaxX, S.MaxY, true);
    if (S.OpenWindows.empty()) return;
    const SavedWindow w = std::move(S.OpenWindows.back());
    S.OpenWindows.pop_back();
    graph::putImage(w.left - 3, w.top, w.area, graph::kCopyPut);
    if (!S.OpenWindows.empty()) ViewWindow(S.OpenWindows.back());
}

void EditLine(int x, int y) {
    S.EditAgain = false;
    for (;;) {
        DrawField(x, y);
        const uint8_t key = static_cast<uint8_t>(bios::readKey());
        if (key == 0) {
            const uint8_t scan = static_cast<uint8_t>(bios::readKey());
            if (scan == bios::scan::kUp) {
                S.EditMovedUp = true;
                return;
            }
            if (scan == bios::scan::kDown) return;
        } else if (key == 13) {
            return;
        } else if (key == 27) {
            S.DialogInput = kEscText;
            return;
        } else if (key == 8) {
            if (!S.DialogInput.empty()) S.DialogInput.pop_back();
            const int size = static_cast<int>(S.DialogInput.size());
            if (size < S.EditScroll) S.EditScroll = std::max(1, size - S.EditWidth + 1);
        } else if (key >= 32 && key < 127 && S.DialogInput.size() < kDialogInputMax) {
            S.DialogInput += static_cast<char>(key);
            // Past the visible characters: the caller shows the text anew and calls again. A
            // password shows nothing; it is handed back only past the most a dialog shows.
            const int visible = S.PasswordEntry ? kVisibleMax : S.EditWidth;
            if (static_cast<int>(S.DialogInput.size()) - S.EditScroll + 1 > visible) {
                S.EditAgain = true;
                DrawField(x, y);
                return;
            }
        }
    }
}

void InputDialog(int left, int row, int right, int lines, int textOffset) {
    // The box covers the row's line and the lines under it, highlight included; its
    // shadow stops short of the text of the next line.
    // Where the lines are closer than the font's cell and its margin (CGA), the box grows so
    // that its edge does not run through the last line's cursor (quirk cga-dialog-box).
    const int top = S.MenuTop + (row - 1) * S.LineHeight;
    const int bottom =
        top + lines * S.LineHeight + std::max(0, kMarginTopPx + kGlyphPx + 1 - S.LineHeight);
    OpenWindow(left, top, right, bottom);
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kLeftText, graph::kTopText);
    graph::setColor(kBuild.colours.windowText);
    const auto lineY = [](int k) { return kMarginTopPx + (k - 1) * S.LineHeight; };
    // A last line that shows the end of the answer (or nothing) is the answer's own field;
    // otherwise the answer follows the last line's text (quirk dialogs).
    const std::string& last = S.DialogLines[lines];
    const bool lastIsField = EndsWith(S.DialogInput, last);
    for (int k = 1; k <= lines - (lastIsField ? 1 : 0); ++k)
        graph::outTextXY(kMarginPx, lineY(k), S.DialogLines[k]);
    const int fieldX =
        lastIsField ? textOffset : std::max(textOffset, kMarginPx + graph::textWidth(last));
    S.EditWidth = std::clamp((right - left - fieldX - kMarginPx) / kGlyphPx - 1, 1, kVisibleMax);
    S.EditScroll = std::max(1, static_cast<int>(S.DialogInput.size()) - S.EditWidth + 1);
    S.EditMovedUp = false;
    EditLine(fieldX, lineY(lines));
    S.EditWidth = kVisibleMax;
    CloseWindow(static_cast<int>(graph::imageSize(left - 3, top, right, bottom + 2)));
}

}  // namespace shell
