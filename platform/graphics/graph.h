// The BGI-style graphics library: display drivers and modes, pages, colours, line and fill
// styles, primitives, text in the bitmap and stroked fonts, image blocks, viewport.
// Colour-index framebuffers, one per page; the visual page is handed to the console.
// Every coordinate is relative to the viewport; everything drawn is clipped to it (and always
// to the screen), so no call can write outside a framebuffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace graph {

// ---- Drivers and modes --------------------------------------------------------------------
enum Driver : int { kDetect = 0, kCGA = 1, kEGA = 3, kHercMono = 7, kVGA = 9 };
enum Mode : int { kCGAHi = 4, kEGAHi = 1, kVGAHi = 2, kHercMonoHi = 0 };
enum Result : int { grOk = 0, grNoInitGraph = -1, grNotDetected = -2, grInvalidMode = -10,
                    grError = -11, grInvalidFont = -13 };

// Registering a driver or font: the drivers and fonts are linked in, so this only checks the
// number and returns it (negative on an unknown one), as programs expect of the library.
int registerDriver(int driver);
int registerFont(int font);
// Starts graphics. Driver 0 picks the mode the console offers (VGA hi). Pages are cleared to 0.
void initGraph(int& driver, int& mode, const std::string& driverPath);
int graphResult();  // result of the last initGraph (and then grOk again)
void restoreCrtMode();  // back to the text screen; the pages are kept
void setGraphMode(int mode);  // back to graphics after restoreCrtMode
void closeGraph();
bool graphicsOn();

int getMaxX();
int getMaxY();
int getMaxColor();

// ---- Pages --------------------------------------------------------------------------------
void setActivePage(int page);  // EGA and Hercules have pages 0 and 1, CGA and VGA page 0
void setVisualPage(int page);
int pageCount();

// ---- Colours and styles -------------------------------------------------------------------
void setColor(int colour);
int getColor();
void setBkColor(int colour);
enum FillStyle : int { kEmptyFill = 0, kSolidFill = 1, kUserFill = 12 };
void setFillStyle(int style, int colour);
// The 8x8 user pattern, bit 7 of byte 0 is the top-left pixel; anchored at the screen origin.
void setFillPattern(const uint8_t pattern[8], int colour);
enum LineStyle : int { kSolidLn = 0, kDottedLn = 1, kCenterLn = 2, kDashedLn = 3, kUserBitLn = 4 };
enum Thickness : int { kNormWidth = 1, kThickWidth = 3 };
void setLineStyle(int style, uint16_t pattern, int thickness);
enum WriteMode : int { kCopyPut = 0, kXorPut = 1, kOrPut = 2, kAndPut = 3, kNotPut = 4 };
void setWriteMode(int mode);  // for lines: kCopyPut or kXorPut

// ---- Primitives ---------------------------------------------------------------------------
void putPixel(int x, int y, int colour);
int getPixel(int x, int y);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);  // filled, no outline
void clearDevice();                                   // active page to 0, viewport reset
void setViewPort(int left, int top, int right, int bottom, bool clip);
void clearViewPort();

// ---- Text ---------------------------------------------------------------------------------
enum Font : int { kDefaultFont = 0, kTriplexFont = 1, kSmallFont = 2 };
enum Direction : int { kHorizDir = 0 };
// Size: the bitmap font at size n is 8n x 8n per cell; stroked size 4 is the fonts' normal
// size and each step scales them.
void setTextStyle(int font, int direction, int charSize);
enum HorizJust : int { kLeftText = 0, kCenterText = 1, kRightText = 2 };
enum VertJust : int { kBottomText = 0, kTopText = 2 };  // kCenterText (1) for both
void setTextJustify(int horiz, int vert);
void outTextXY(int x, int y, const std::string& text);
int textWidth(const std::string& text);
int textHeight(const std::string& text);

// ---- Image blocks -------------------------------------------------------------------------
// The stored picture format: W-1 and H-1 as little-endian 16-bit words, then per row the plane
// rows (planes 3,2,1,0 on 16 colours; one plane on two colours; bit 7 leftmost; unused bits 0),
// then two trailing bytes.
unsigned imageSize(int left, int top, int right, int bottom);
void getImage(int left, int top, int right, int bottom, std::vector<uint8_t>& block);
// Draws a block with its own sizes at (x, y), clipped to the viewport, the screen and to the
// bytes the block holds.
void putImage(int x, int y, const uint8_t* block, size_t bytes, int op);
inline void putImage(int x, int y, const std::vector<uint8_t>& block, int op) {
    putImage(x, y, block.data(), block.size(), op);
}

}  // namespace graph
