// Start-up and end of the shell: the command line, graphics, the overlaid start-up routines,
// the outer loop, and the exit code that ZB.BAT reads.
#include <climits>

#include "common/icon_code.h"
#include "common/text_lines.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"
#include "shell/builds/build.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {

// State shared by the start-up steps: the command line fills in the display letter, the accepted
// layout supplies the driver and mode, and once graphics run the screen's size and page count are
// stored here. ShellMain drives these steps in order and turns the icon selected at the end into
// the exit code.
ShellStateRecord ShellState;

void ResetShellState() {
    ShellState = ShellStateRecord{};
}

// The match is exact, upper and lower case differing. The result points into kBuild's own table,
// or is null when no display has the letter.
const DisplayLayout* findLayout(char letter) {
    for (int i = 0; i < kBuild.displayCount; ++i)
        if (kBuild.displays[i].letter == letter) return &kBuild.displays[i];
    return nullptr;
}

// Accepts an optional sign and decimal digits within -32768..32767. On refusal, such as an empty
// text, a lone sign or a blank, value is left untouched.
bool ReadNumber(const std::string& text, int& value) {
    if (text.empty()) return false;
    const size_t first = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (first == text.size()) return false;
    long magnitude = 0;
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        // Checked at each digit, so a long text cannot overflow magnitude. 32768 itself must pass
        // here for "-32768" to be read; without the minus the range check below refuses it.
        if (magnitude > 32768) return false;
    }
    const long signedValue = text[0] == '-' ? -magnitude : magnitude;
    if (signedValue < -32768 || signedValue > 32767) return false;
    value = static_cast<int>(signedValue);
    return true;
}

int NumberValue(const std::string& text) {
    int value = 0;
    return ReadNumber(text, value) ? value : 0;
}

namespace {

void ReadCommandLine() {
    // Two characters are kept so that AcceptedLayout can refuse a longer argument: "EX" stays "EX"
    // instead of passing as "E".
    S.DisplayLetter = dos::paramStr(1).substr(0, 2);
    S.ShellDir = dos::currentDir();
    // The overlaid routines are linked in: "M" only tells that expanded memory stays unused.
    const int count = dos::paramCount();
    if (count >= 2) {
        if (dos::paramStr(2) == "M")
            S.UseExpandedMemory = false;
        else
            S.StartupNumber = NumberValue(dos::paramStr(2));
    }
    // A third parameter replaces a number given second: "E 5 7" starts with 7, and "E M 7" sets
    // both the flag and 7.
    if (count == 3) S.StartupNumber = NumberValue(dos::paramStr(3));
}

const DisplayLayout* AcceptedLayout() {
    return S.DisplayLetter.size() == 1 ? findLayout(S.DisplayLetter[0]) : nullptr;
}

void EnterGraphics(const DisplayLayout& layout) {
    if (graph::registerDriver(kBuild.registeredDriver) < 0 ||
        graph::registerFont(graph::kSmallFont) < 0 || graph::registerFont(graph::kTriplexFont) < 0)
        S.LeaveShell = true;
    S.OnePageScreen = true;
    S.LabelOffset = 0;
    // Driver and mode must be stored before ReturnToGraphics, since StartGraphics reads them from
    // here.
    S.GraphDriver = layout.driver;
    S.GraphMode = layout.mode;
    ReturnToGraphics();
    switch (kBuild.pageRule) {
        case PageRule::kByScreenHeight:
            // getMaxY is the last row, counted from 0: a 480-line screen gives 479 and keeps one
            // page, a 350-line screen gives 349 and gets two.
            if (graph::getMaxY() > 478)
                S.LabelOffset = 2;
            else
                S.OnePageScreen = false;
            break;
        case PageRule::kTwoPages:
            S.OnePageScreen = false;
            break;
        case PageRule::kOnePage:
            break;
    }
    S.HomeDrive = dos::currentDir()[0];
    S.MaxX = graph::getMaxX();
    S.MaxY = graph::getMaxY();
}

}  // namespace

bool StartGraphics() {
    // Local copies, so a fallback to detection leaves the layout's choice in S and the next call
    // tries that first.
    int driver = S.GraphDriver, mode = S.GraphMode;
    graph::initGraph(driver, mode, "");
    if (graph::graphResult() == graph::grOk) return true;
    driver = graph::kDetect;
    mode = 0;
    graph::initGraph(driver, mode, "");
    return graph::graphResult() == graph::grOk;
}

// Graphics that cannot start even with detection: the shell cannot show anything, so it ends
// the way ZB.BAT reads as "leave" and says why.
void ReturnToGraphics() {
    if (StartGraphics()) return;
    // Our choice (quirk endings).
    bios::writeLine("Graphics mode cannot be started");
    bios::writeLine("Type ZB to return to ZENOBAR...");
    dos::halt(zb::kLeaveCode);
}

void LeaveGraphics() {
    graph::restoreCrtMode();
    graph::closeGraph();
}

int EntryExitCode(const zb::IconEntry& entry) {
    return zb::isIconCode(entry.code) ? zb::codeNumber(entry.code) : -1;
}

std::string CurrentPageFile() {
    return zb::pageFileName(zb::codeNumber(S.CurrentPage));
}

bool RootPageShown() {
    return zb::codeNumber(S.CurrentPage) == zb::kRootPage;
}

void ShellMain() {
    ReadCommandLine();
    const DisplayLayout* layout = AcceptedLayout();
    if (layout == nullptr) {
        // One backslash for an installation in a root directory (quirk root-run-line).
        bios::writeLine("Run " + zb::inDirectory(S.ShellDir, "ZB.BAT"));
        dos::halt(0);
    }
    EnterGraphics(*layout);
    InitShellOverlay();
    LoadPage();
    FinishStartup();
    RunOuterLoop();

    LeaveGraphics();
    // Without a selected icon no entry is looked up; -1 then stands for leaving, as it does for an
    // entry whose code is no icon code.
    const int code = S.SelectedIcon > 0 ? EntryExitCode(EntryOf(S.SelectedIcon)) : -1;
    if (code < 0) {
        bios::writeLine("Type ZB to return to ZENOBAR...");
        dos::halt(zb::kLeaveCode);
    }
    dos::halt(code);
}

}  // namespace shell
