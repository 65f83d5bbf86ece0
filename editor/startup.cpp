// Start-up, the screen build, the main loop and leaving: the command line chooses the display
// and the edit mode, the layout follows from the screen size.

#include "editor/editor.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"
#include "platform/mouse/mouse.h"

namespace editor {

EditorStateRecord EditorState;

namespace {

constexpr const char* kSyntaxLine = "Syntax- ZBEDIT G,H,E,V (CGA,Hercules,EGA,VGA)";
constexpr uint8_t kCheckerboard[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Any first argument that is no display letter, exit code 0 (quirk editor-syntax-line).
[[noreturn]] void syntaxLine() {
    bios::writeLine(kSyntaxLine);
    dos::halt(0);
}

// An icon name becomes a file name in the installation directory: only characters that a
// plain DOS name may hold, so that no name reaches another folder or a device.
bool plainIconName(const std::string& name) {
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // A mended fault (quirk editor-icon-name).
        if (u <= ' ' || u >= 127) return false;
        for (const char* bad = "\\/:.*?\"<>|+,;=[]"; *bad; ++bad)
            if (c == *bad) return false;
    }
    return true;
}

void fillMenuTable() {
    S.menuEntries[0] = {"Clear", "", "Abandon", "", ""};
    S.menuEntries[1] = {"Draw Mode", "Brush -", "Brush +", "", ""};
    S.menuEntries[2] = {"TextMode", "Text Style", "Shadow On", "Text Size -", "Text Size +"};
    S.menuEntries[3] = {"Shift Image", "Swap Colors", "", "", ""};
    S.menuCount = {4, 3, 5, 2};
}

void chooseEditMode() {
    const char d = S.display->letter;
    const std::string word = dos::upperCase(dos::paramStr(2));
    struct ModeWord {
        const char* word;
        EditMode mode;
        zb::PictureKind kind;
        const char* load;
        const char* save;
    };
    static const ModeWord kWords[] = {
        {"APP", EditMode::AppIcn, zb::PictureKind::kApplication, "Load AppIcn", "Save AppIcn"},
        {"SUB", EditMode::SubIcn, zb::PictureKind::kSubMenu, "Load SubIcn", "Save SubIcn"},
        {"CUR", EditMode::Cursor, zb::PictureKind::kPointer, "Load Cursor", "Save Cursor"},
    };
    if (word.size() != 3) {
        S.editMode = EditMode::Logo;
        S.fileName = zb::standardFileName(zb::PictureKind::kLogoWide, d);
        S.menuEntries[0][1] = "Load Logo";
        S.menuEntries[0][3] = "Save Logo";
        S.menuEntries[3] = {"Logo Shape", "Shift Image", "Swap Colors", "", ""};
        S.menuCount[3] = 3;
        return;
    }
    for (const ModeWord& w : kWords) {
        if (word == w.word) {
            S.editMode = w.mode;
            S.fileName = zb::standardFileName(w.kind, d);
            S.menuEntries[0][1] = w.load;
            S.menuEntries[0][3] = w.save;
            return;
        }
    }
    if (!plainIconName(word)) syntaxLine();
    S.editMode = EditMode::Icon;
    S.fileName = zb::iconFileName(word, d);
    S.menuEntries[0][1] = "Copy Icon";
    S.menuEntries[0][3] = "Save Icon";
}

void enterGraphics() {
    int driver = S.display->driver, mode = S.display->mode;
    if (graph::registerDriver(driver) < 0 || graph::registerFont(graph::kSmallFont) < 0 ||
        graph::registerFont(graph::kTriplexFont) < 0) {
        // Our choice (quirk editor-graphics-failure).
        bios::writeLine("ZBEDIT: graphics driver or font not available");
        dos::halt(1);
    }
    graph::initGraph(driver, mode, "");
    if (graph::graphResult() != graph::grOk) {
        bios::writeLine("ZBEDIT: graphics mode not available");
        dos::halt(1);
    }
}

void setStartingState() {
    const bool colour = S.display->colourDisplay;
    S.pointerX = S.homeX;
    S.pointerY = S.homeY;
    S.brushSize = 3;
    S.leftColour = colour ? 15 : 0;
    S.rightColour = colour ? 0 : 1;
    S.textMode = false;
    S.textStyle = S.editMode == EditMode::Logo ? 1 : 2;
    S.textSize = 4;
    S.shadowOn = false;
    S.outsideGrid = true;
    S.menuOpen = false;
    S.selectedItem = 0;
}

void startUp() {
    if (dos::paramStr(1).size() != 1) syntaxLine();
    S.display = findEditorDisplay(dos::upperCase(dos::paramStr(1))[0]);
    if (S.display == nullptr) syntaxLine();
    S.displayInfo = *zb::findDisplay(S.display->letter);
    fillMenuTable();
    chooseEditMode();
    S.pictureByteCount = zb::pictureBytes(zb::PictureKind::kIcon, S.displayInfo);
    if (S.editMode == EditMode::Cursor) S.pictureByteCount = zb::kPictureBufferBytes;
    enterGraphics();
    computeLayout();
    setStartingState();
    readPicture();
    S.pointerBackground.reserve(graph::imageSize(0, 0, 30, 30));
}

void resetMouse() {
    mouse::Regs regs;
    regs.ax = 4;
    regs.cx = static_cast<int16_t>(S.pointerX);
    regs.dx = static_cast<int16_t>(S.pointerY);
    mouse::mouseCall(regs);
}

void drawMenuBar() {
    fillSolid(0, 0, S.maxX, S.menuBarBottom, 1);
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kLeftText, graph::kCenterText);
    graph::setColor(S.display->colourDisplay ? S.display->highlightColour : 0);
    graph::outTextXY(S.ux, S.display->titleYSy * S.sy + S.display->titleYAdd, S.display->titles);
}

// One pass of the main loop after the poll: hands the buttons to the tools.
void handleButtons() {
    // A mended fault (quirk buttons-after-screen-build).
    if (S.heldOverBuild) {
        if (S.buttons != 0) return;
        S.heldOverBuild = false;
    }
    if (overGrid()) {
        S.outsideGrid = false;
        if (!S.textMode) {
            if (S.buttons == 2) paint(S.rightColour);
            if (S.buttons == 1) paint(S.leftColour);
        } else if (S.buttons == 1) {
            if (!S.clickLatched) {
                toggleTextEntry();
                S.clickLatched = true;
            }
        } else {
            S.clickLatched = false;
        }
        return;
    }
    S.outsideGrid = true;
    if (overPalette()) {
        if (S.buttons == 1 || S.buttons == 2) pickColour(S.buttons);
        return;
    }
    if (S.buttons == 1) {
        // The latch keeps a held button from carrying out a menu entry twice; Quit does not
        // wait for it.
        if (S.onQuitField && !S.browsing) {
            S.redrawRequested = true;
        } else if (S.selectedItem > 0 && !S.clickLatched) {
            runMenuEntry();
            S.clickLatched = true;
        }
    } else {
        S.clickLatched = false;
    }
}

void innerLoop() {
    do {
        pollInput();
        if (S.browsing) {
            S.browsing = false;
            S.onQuitField = false;
        }
        handleButtons();
    } while (!(S.redrawRequested && !S.browsing));
    if (S.onQuitField) S.quitRequested = true;
}

}  // namespace

void fillSolid(int left, int top, int right, int bottom, int colour) {
    graph::setFillStyle(graph::kSolidFill, colour);
    graph::bar(left, top, right, bottom);
}

void fillBackground(int left, int top, int right, int bottom) {
    if (S.display->colourDisplay) {
        graph::setFillStyle(graph::kSolidFill, 7);
    } else {
        graph::setBkColor(0);
        graph::setFillPattern(kCheckerboard, 1);
    }
    graph::bar(left, top, right, bottom);
}

void computeLayout() {
    const EditorDisplay& d = *S.display;
    S.maxX = graph::getMaxX();
    S.maxY = graph::getMaxY();
    S.maxColour = graph::getMaxColor();
    S.ux = S.maxX / 22;
    S.uy = S.maxY / 22;
    S.sx = ((S.maxX / 2) / 4 - 20) / 15;
    S.sy = ((S.maxY / 2) / 4) / 15;
    S.itemHeight = d.itemHeightSy * S.sy;
    S.lineHeight = d.lineHeightSy * S.sy;
    S.menuBarBottom = d.menuBarSy * S.sy;
    S.backgroundTop = S.uy + d.backgroundTopAdd;
    S.menuPitch = 3 * S.ux + 2 * S.sx;
    S.menuX0 = 2 * S.sx;
    S.menuY0 = S.uy + 1;
    S.panelX = S.maxX - 8 * S.ux;
    S.panelY = 13 * S.uy - d.panelYLessSy * S.sy - d.panelYLessUy * S.uy;
    S.panelW = 7 * S.ux;
    S.panelH = d.panelHUy * S.uy;
    S.paletteX = d.paletteCentred ? S.maxX / 2 - S.ux : 3 * S.ux;
    S.paletteY = 13 * S.uy + 2 * S.sy;
    S.pictureX = 6 * S.ux;
    S.pictureY = d.pictureYUy * S.uy;
    const bool cursor = S.editMode == EditMode::Cursor;
    const zb::PictureSize size =
        zb::pictureSize(cursor ? zb::PictureKind::kPointer : zb::PictureKind::kIcon, S.displayInfo);
    S.pictureW = size.width;
    S.pictureH = size.height;
    S.gridX = S.maxX / 2 - (cursor ? d.cursorGridXUx : d.iconGridXUx) * S.ux;
    S.gridY = (cursor ? d.cursorGridYUy : d.iconGridYUy) * S.uy;
    S.sampleY = S.panelY + S.panelH - S.uy - d.sampleSy * S.sy;
    S.homeX = 12 * S.sx + (S.maxX / 2) / 4 - 20;
    S.homeY = S.maxY / 2 - 2 * S.uy;
}

void gridCorner(int& right, int& bottom) {
    right = S.gridX + 3 * (S.pictureW - 1) + 2;
    bottom = S.gridY + 3 * (S.pictureH - 1) + 2;
}

// As the system had it (quirk grid-edge-paints).
bool overGrid() {
    return !S.menuOpen && S.gridX - S.brushSize < S.pointerX && S.pointerY > S.gridY &&
           S.pointerY - S.brushSize < S.gridY + 3 * (S.pictureH - 1) &&
           S.pointerX < S.gridX + 3 * (S.pictureW - 1) + S.brushSize;
}

void buildScreen() {
    S.redrawRequested = S.quitRequested = S.clickLatched = S.onQuitField = false;
    S.enterPressed = S.ctrlEnterPressed = false;
    S.heldOverBuild = true;
    fillBackground(0, S.backgroundTop, S.maxX, S.maxY);
    drawMenuBar();
    if (S.editMode == EditMode::Logo) applyLogoGeometry();
    S.pointerX = S.homeX;
    S.pointerY = S.homeY;
    resetMouse();
    drawPalette();
    drawPanel();
    drawFileName();
    if (S.pictureLoaded) drawPictureBuffer();
    int right = 0, bottom = 0;
    gridCorner(right, bottom);
    fillSolid(S.gridX - 1, S.gridY - 1, right + 2, bottom + 2, 0);
    refreshWholeGrid();
    S.pointerShown = false;
    S.menuShown = {};
    S.menuOpen = false;
    S.selectedItem = 0;
    S.bandTop = -1;
    drawPointer();
}

void editorMain() {
    startUp();
    do {
        buildScreen();
        innerLoop();
    } while (!S.quitRequested);
    graph::restoreCrtMode();
    graph::closeGraph();
    dos::halt(0);
}

}  // namespace editor
