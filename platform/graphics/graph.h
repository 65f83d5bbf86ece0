// The BGI-style graphics library: display drivers and modes, pages, colours, line and fill
// styles, primitives, text in the bitmap and stroked fonts, image blocks, viewport.
// Colour-index framebuffers, one per page; the visual page is handed to the console.
// Every coordinate is relative to the viewport; everything drawn is clipped to it (when its
// clip flag is set) and always to the screen, so no call can write outside a framebuffer.
// Colours are taken modulo the mode's colour count (0..15, or 0..1 on two-colour screens).
// Before initGraph and after closeGraph drawing calls do nothing.
// As the system had it (quirk colour-modulo).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace graph {

// ---- Drivers and modes --------------------------------------------------------------------
// CGA 640x200x2 (one page), EGA 640x350x16 (two pages), Hercules 720x348x2 (two pages),
// VGA 640x480x16 (one page).
enum Driver : int { kDetect = 0, kCGA = 1, kEGA = 3, kHercMono = 7, kVGA = 9 };
enum Mode : int { kCGAHi = 4, kEGAHi = 1, kVGAHi = 2, kHercMonoHi = 0 };
enum Result : int {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grInvalidDriver = -4,
    grInvalidMode = -10,
    grError = -11,
    grInvalidFont = -13
};

// Registering a driver or font: the drivers and fonts are linked in, so this only checks the
// number and returns it (negative on an unknown one), as programs expect of the library.
int registerDriver(int driver);
int registerFont(int font);
// Starts graphics: the pages are cleared to 0, every setting takes its default (viewport the
// whole screen with clipping, colour the highest, background 0, solid fill in the highest
// colour, solid thin lines, copy mode, bitmap font size 1 left/top, pages 0) and the visual
// page goes to the console. Driver 0 picks the mode the console offers (VGA hi). On failure
// graphResult() tells why and `driver` is set to that (negative) result.
void initGraph(int& driver, int& mode, const std::string& driverPath);
// The same on pages that are never shown: for tools that convert pictures, and for tests.
void initOffscreen(int driver, int mode);
int graphResult();      // result of the last call that can fail (and then grOk again)
void restoreCrtMode();  // back to the text screen; drawing goes on into the pages unseen
// Back to graphics after restoreCrtMode, as BGI does it: pages cleared, settings defaulted.
void setGraphMode(int mode);
void closeGraph();  // back to the text screen; the pages are gone
bool graphicsOn();

int getMaxX();
int getMaxY();
int getMaxColor();

// ---- Pages --------------------------------------------------------------------------------
// EGA and Hercules have pages 0 and 1, CGA and VGA page 0; another number changes nothing.
void setActivePage(int page);
void setVisualPage(int page);
int pageCount();

// ---- Colours and styles -------------------------------------------------------------------
void setColor(int colour);
int getColor();
// The colour that clearing, the empty fill and the clear bits of fill patterns paint.
void setBkColor(int colour);
int getBkColor();

// ---- Palette ------------------------------------------------------------------------------
// The palette registers of the 16-colour displays: colour number n shows EGA colour value
// colors[n] (0..63: bits 0-2 blue, green, red at two thirds, bits 3-5 at one third). Pixels
// keep their colour numbers; the palette goes with the visual page to the console. initGraph
// and setGraphMode load the default palette 0, 1, 2, 3, 4, 5, 20, 7, 56..63. The two-colour
// displays have no palette registers: their palette is black and white (0, 63), and setting
// it gives grError.
constexpr int kMaxColors = 15;
struct PaletteType {
    uint8_t size = 0;
    int8_t colors[kMaxColors + 1] = {};
};
int getPaletteSize();  // 16, or 2 on the two-colour displays (0 before initGraph)
// Colour number `colorNum` (0..15) shows EGA colour `color` (0..63); anything else gives
// grError and changes nothing.
void setPalette(int colorNum, int color);
// Entries 0 to size - 1 of `palette` that are not -1 are set; a size above getPaletteSize()
// or a colour outside -1..63 gives grError and changes nothing.
void setAllPalette(const PaletteType& palette);
void getPalette(PaletteType& palette);
const PaletteType& getDefaultPalette();

enum FillStyle : int {
    kEmptyFill = 0,
    kSolidFill = 1,
    kLineFill = 2,
    kLtSlashFill = 3,
    kSlashFill = 4,
    kBkSlashFill = 5,
    kLtBkSlashFill = 6,
    kHatchFill = 7,
    kXHatchFill = 8,
    kInterleaveFill = 9,
    kWideDotFill = 10,
    kCloseDotFill = 11,
    kUserFill = 12
};
// Styles 0..11; kUserFill takes the pattern last given to setFillPattern.
void setFillStyle(int style, int colour);
// The 8x8 user pattern, bit 7 of byte 0 is the top-left pixel; anchored at the screen origin:
// screen pixel (x, y) shows bit 7 - x mod 8 of byte y mod 8, set bits in the fill colour,
// clear bits in the background colour. Selects kUserFill.
// As the system had it (quirk pattern-origin).
void setFillPattern(const uint8_t pattern[8], int colour);
enum LineStyle : int { kSolidLn = 0, kDottedLn = 1, kCenterLn = 2, kDashedLn = 3, kUserBitLn = 4 };
enum Thickness : int { kNormWidth = 1, kThickWidth = 3 };
// `pattern` is used by kUserBitLn: bit 15 is the first pixel of a line. Thickness 3 draws
// three parallel lines, across the line's longer direction.
void setLineStyle(int style, uint16_t pattern, int thickness);
enum WriteMode : int { kCopyPut = 0, kXorPut = 1, kOrPut = 2, kAndPut = 3, kNotPut = 4 };
void setWriteMode(int mode);  // for lines and rectangles: kCopyPut or kXorPut

// ---- Primitives ---------------------------------------------------------------------------
void putPixel(int x, int y, int colour);
int getPixel(int x, int y);                 // 0 off the screen
void line(int x1, int y1, int x2, int y2);  // both ends included
// In the line style; in xor mode every pixel of the outline is flipped once.
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);  // filled, no outline, corners included
void clearDevice();  // the whole active page to the background colour; the viewport stays
// Corners inclusive, in screen coordinates, within the screen; otherwise grError and no change.
void setViewPort(int left, int top, int right, int bottom, bool clip);
void clearViewPort();  // the viewport to the background colour

// ---- Text ---------------------------------------------------------------------------------
enum Font : int { kDefaultFont = 0, kTriplexFont = 1, kSmallFont = 2 };
enum Direction : int { kHorizDir = 0 };
// Size 1..10: the bitmap font at size n is 8n x 8n per cell; stroked size 4 is the fonts'
// normal size, and sizes 1 to 10 scale it by 3/5, 2/3, 3/4, 1, 4/3, 5/3, 2, 5/2, 3 and 4.
// Only horizontal text is built: another direction or an unknown font gives grError
// (grInvalidFont) and keeps the style.
void setTextStyle(int font, int direction, int charSize);
enum HorizJust : int { kLeftText = 0, kCenterText = 1, kRightText = 2 };
enum VertJust : int { kBottomText = 0, kTopText = 2 };  // kCenterText (1) for both
// Vertically the text's box is textHeight rows: top puts its first row at y, bottom its last
// row at y (the stroked fonts' baseline; descenders hang below), centre its middle.
void setTextJustify(int horiz, int vert);
// In the current colour, always copied; cut at the viewport (when clipping) and the screen.
void outTextXY(int x, int y, const std::string& text);
// Every pixel drawn lies in the box of these sizes, apart from the stroked fonts' descenders
// and the brackets, bars and slashes that reach above their letters.
int textWidth(const std::string& text);
// The stroked fonts: the height of their tallest letters; the bitmap font: its cell.
int textHeight(const std::string& text);

// ---- Image blocks -------------------------------------------------------------------------
// The stored picture format: W-1 and H-1 as little-endian 16-bit words, then per row the plane
// rows (planes 3,2,1,0 on 16 colours; one plane on two colours; bit 7 leftmost; unused bits 0),
// then two trailing bytes (written as 0).
// Rectangles of more than 65536 pixels a side, or of more than 64 MiB, have no block:
// imageSize gives 0 and getImage an empty block.
// Our choice (quirk image-size-limit).
unsigned imageSize(int left, int top, int right, int bottom);
// Pixels of the rectangle that lie off the screen read as 0.
void getImage(int left, int top, int right, int bottom, std::vector<uint8_t>& block);
// Draws a block with its own sizes at (x, y), clipped to the viewport, the screen and to the
// bytes the block holds (only complete raster rows are drawn). Copy, xor, or, and, or not
// (the inverted colour number).
void putImage(int x, int y, const uint8_t* block, size_t bytes, int op);
inline void putImage(int x, int y, const std::vector<uint8_t>& block, int op) {
    putImage(x, y, block.data(), block.size(), op);
}

}  // namespace graph
