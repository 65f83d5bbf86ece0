// ZBEDIT, the picture editor: one picture file per run, magnified three times in a grid beside
// its actual size. The editor's global record and the procedures its parts share.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/picture.h"
#include "editor/displays.h"
#include "platform/bios/idle_poll.h"

namespace editor {

enum class EditMode { Icon, AppIcn, SubIcn, Cursor, Logo };

// The icon library while it is shown: the pictures listed, the one read last, the page shown.
struct IconLibrary {
    std::vector<std::string> names;  // three-character icon names, in directory order
    size_t byteCount = 0;
    std::array<uint8_t, 1450> buffer{};
    int page = 0;
};

struct EditorStateRecord {
    // ---- Command line and display ----
    EditMode editMode = EditMode::Logo;
    const EditorDisplay* display = nullptr;
    zb::DisplayInfo displayInfo{};
    std::string fileName;  // at most 14 characters
    std::array<std::array<std::string, 5>, 4> menuEntries;
    std::array<int, 4> menuCount{};

    // ---- Layout (made with the screen; all from maxX and maxY) ----
    int maxX = 0, maxY = 0, maxColour = 0;
    int ux = 0, uy = 0, sx = 0, sy = 0, itemHeight = 0, lineHeight = 0;
    int menuBarBottom = 0, backgroundTop = 0, menuPitch = 0, menuX0 = 0, menuY0 = 0;
    int panelX = 0, panelY = 0, panelW = 0, panelH = 0;
    int paletteX = 0, paletteY = 0;
    int pictureX = 0, pictureY = 0, pictureW = 0, pictureH = 0;
    int gridX = 0, gridY = 0;
    int sampleY = 0;
    int homeX = 0, homeY = 0;

    // ---- Picture buffer ----
    std::array<uint8_t, zb::kPictureBufferBytes> pictureBuffer{};
    size_t bufferBytes = 0;       // bytes of the buffer that were ever filled
    size_t pictureByteCount = 0;  // what a read of the edited file asks for
    bool pictureLoaded = false;
    zb::LogoShape logoShape = zb::LogoShape::kWide;

    // ---- Tools ----
    int pointerX = 0, pointerY = 0;
    int brushSize = 3;
    int leftColour = 0, rightColour = 0;
    bool textMode = false;
    int textStyle = 2, textSize = 4;
    bool shadowOn = false;

    // ---- Main loop and menus ----
    bool outsideGrid = true;
    bool menuOpen = false;
    int menuIndex = 0;
    std::array<bool, 4> menuShown{};
    int selectedItem = 0;
    int bandTop = -1;  // top of the highlighted band, -1 for none
    bool clickLatched = false, onQuitField = false, browsing = false;
    bool redrawRequested = false, quitRequested = false;
    // The button that asked for a screen build (a menu entry, a library icon) is still down
    // when the new screen comes; it acts again only after it was released.
    bool heldOverBuild = false;

    // ---- The last poll ----
    bios::IdlePoll poll;  // whether it found nothing (then the next poll sleeps first)
    int buttons = 0;
    bool enterPressed = false, ctrlEnterPressed = false;
    bool charTyped = false, deleteRequest = false;
    uint8_t typedChar = 0;

    // ---- Screen buffers ----
    std::vector<uint8_t> pointerBackground;
    int pointerSavedX = 0, pointerSavedY = 0;
    bool pointerShown = false;
    std::vector<uint8_t> menuBackground;
    std::vector<uint8_t> bandBackground;

    IconLibrary library;

    // ---- Text entry ----
    bool textActive = false;
    int textStartX = 0, textStartY = 0;
    std::string textChars;  // at most 20
};

extern EditorStateRecord EditorState;
inline EditorStateRecord& S = EditorState;

// Our choice (quirk text-line-20).
constexpr int kMaxTextChars = 20;

// ---- Start-up, screen build, main loop ----
[[noreturn]] void editorMain();
void computeLayout();
void buildScreen();
bool overGrid();  // the grid test of the main loop
void gridCorner(int& right, int& bottom);

// ---- Fills ----
void fillSolid(int left, int top, int right, int bottom, int colour);
void fillBackground(int left, int top, int right, int bottom);

// ---- Pointer, keys, menus ----
void pollInput();
void drawPointer();   // saves the screen under the pointer and draws it
void erasePointer();  // puts the saved screen back
void savePointerBackground();
void openMenu(int column);
void trackMenu();
void closeMenus();
void reopenMenu();
void runMenuEntry();

// ---- Drawing tools and panel ----
void paint(int colour);
void pickColour(int button);
bool overPalette();
void refreshGrid(int i0, int j0, int i1, int j1);
void refreshWholeGrid();
void drawPalette();
void drawPanel();
void drawModeValue();
void drawBrushIndicator();
void drawColourBoxes();
void drawPositionNumbers(bool horiz, bool vert);
void drawFileName();
void clearPicture();
void setDrawMode();
void brushSmaller();
void brushLarger();
void shiftImage();
void swapColours();

// ---- Text tool ----
void drawSample();
void setTextMode();
void nextTextStyle();
void toggleShadow();
void textSmaller();
void textLarger();
void toggleTextEntry();
void typeCharacter(uint8_t code);
void eraseCharacter();

// ---- Picture file, file commands, library, logo ----
void readPicture();  // reads the edited file (with shape detection in Logo mode)
void drawPictureBuffer();
// The picture rectangle into the picture buffer; gives the block.
std::vector<uint8_t> capturePicture();
// The same for a picture-sized rectangle at (left, top) (Shift Image's displaced capture).
std::vector<uint8_t> captureIntoBuffer(int left, int top);
void savePicture();
void reloadPicture();
void openLibrary();
void applyLogoGeometry();
void toggleLogoShape();
void refuse();  // the editor's refusal: a low tone, nothing changed

}  // namespace editor
