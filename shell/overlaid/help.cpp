// ShowHelp (F1): the lines of ZBHELP.DAT in a window in the middle of the screen, until a key
// or a mouse button; then the screen as it was (quirk help-window).
#include <algorithm>
#include <vector>

#include "platform/bios/bios.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"
#include "platform/mouse/mouse.h"
#include "shell/builds/build.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {
namespace {

constexpr const char* kHelpFile = "ZBHELP.DAT";
constexpr size_t kHelpColumns = 70;  // characters shown of a line
constexpr size_t kHelpLines = 20;    // lines shown
constexpr int kGlyphPx = 8;
constexpr int kWaitMs = 10;

bool ReadHelp(std::vector<std::string>& lines) {
    dos::TextFile file;
    if (file.openRead(kHelpFile, dos::ReadErrors::kAtClose) != dos::kOk) return false;
    std::string line;
    while (lines.size() < kHelpLines && file.readLine(line, kHelpColumns)) lines.push_back(line);
    return file.close() == dos::kOk;  // a help file that cannot be read is a missing one
}

// The help talks to the mouse driver with registers of its own: the poll that pressed F1
// goes on with its own afterwards.
int MouseFunction(int function) {
    mouse::Regs regs;
    regs.ax = static_cast<int16_t>(function);
    mouse::mouseCall(regs);
    return regs.bx & 3;
}

int ButtonsDown() {
    return MouseFunction(3);
}

// Waits for a key or a press and its release; motion meanwhile is dropped, so the pointer
// does not jump when the help goes.
void WaitForKeyOrPress() {
    for (;;) {
        MouseFunction(11);
        if (bios::keyPressed()) {
            if (bios::readKey() == 0) bios::readKey();
            return;
        }
        if (ButtonsDown()) {
            while (ButtonsDown()) console::waitEvent(kWaitMs);
            return;
        }
        console::waitEvent(kWaitMs);
    }
}

}  // namespace

void ShowHelp() {
    std::vector<std::string> lines;
    if (!ReadHelp(lines) || lines.empty()) return SignalError();
    size_t widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, line.size());
    const int pitch = std::max(S.LineHeight, kGlyphPx + 1);
    const int w = static_cast<int>(widest) * kGlyphPx + 16;
    const int h = static_cast<int>(lines.size()) * pitch + 8;
    const int left = std::max(3, (S.MaxX - w) / 2), top = std::max(0, (S.MaxY - h) / 2);
    const int right = std::min(S.MaxX, left + w), bottom = std::min(S.MaxY - 2, top + h);
    OpenWindow(left, top, right, bottom);
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kLeftText, graph::kTopText);
    graph::setColor(kBuild.colours.windowText);
    for (size_t i = 0; i < lines.size(); ++i)
        graph::outTextXY(8, 4 + static_cast<int>(i) * pitch, lines[i]);
    WaitForKeyOrPress();
    CloseWindow(static_cast<int>(graph::imageSize(left - 3, top, right, bottom + 2)));
}

}  // namespace shell
