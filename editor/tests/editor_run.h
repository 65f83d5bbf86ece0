// ZBEDIT as a user meets it: the built program on a fixture installation in a temporary
// folder (drive C: is <tmp>/C, the installation C:\ZB), driven headless by a script; the
// snapshots give the screen's colour numbers, the folder the files it wrote.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/console/tests/run_helpers.h"

namespace editor_test {

using console_test::Png;

// The layout of one display as its display table gives it (icon-sized modes).
struct Expected {
    char letter;
    int maxX, maxY, colours;
    int ux, uy, sx, sy, itemHeight, lineHeight;
    int menuBarBottom, backgroundTop, menuPitch;
    int panelX, panelY, panelW, panelH;
    int paletteX, paletteY, swatches;
    int pictureX, pictureY, gridX, gridY, cursorGridX, cursorGridY;
    int fileNameX, fileNameY;
    int homeX, homeY;
    int iconW, iconH, iconBytes, pointerBytes;
    int highlight, shadow, panelColour, textDrop;
    int maxBrush;
};
extern const Expected kG, kH, kE, kV;
extern const Expected* const kAll[4];

// The background: colour 7 on E and V, the checkerboard (colour 1 where x + y is even) on G, H.
int backgroundAt(const Expected& d, int x, int y);

using Result = console_test::Headless;

// A script that keeps track of the pointer, so that moves can be given as targets.
class Script {
  public:
    explicit Script(const Expected& d) : d_(d), x_(d.homeX), y_(d.homeY) {}
    Script& line(const std::string& text);
    Script& to(int x, int y);                    // with the pointer outside any drop-down
    Script& press(const char* button = "left");  // down and up
    Script& hold(const char* button = "left");   // down
    Script& release(const char* button = "left");
    Script& key(const std::string& name);
    // Opens menu `menu` (0..3) from the menu bar and clicks entry `item` (1-based); the
    // drop-down is left open (or as the entry leaves it).
    Script& choose(int menu, int item);
    // Clicks entry `item` of the drop-down that is open.
    Script& entry(int item);
    // Moves the pointer out of an open drop-down, straight down to `y`.
    Script& leaveMenu(int y);
    // Picture pixel (i, j) under the brush's lower-left corner (the pointer's reference).
    Script& toPixel(int gridX, int gridY, int i, int j);
    Script& snap(const std::string& name);
    Script& quit();  // F10
    // A screen build put the pointer back at its home position.
    Script& rebuilt() {
        x_ = d_.homeX;
        y_ = d_.homeY;
        menuOpen_ = false;
        return *this;
    }
    // The drop-down was closed by the program (the library took the screen).
    Script& closed() {
        menuOpen_ = false;
        return *this;
    }
    // The pointer to a place off the grid, picture and palette (the lower right corner).
    Script& aside() { return to(d_.maxX - 12, d_.maxY - 8); }
    // The program moved the pointer itself (Brush + and -, typing).
    Script& nudge(int dx, int dy) {
        x_ += dx;
        y_ += dy;
        return *this;
    }
    int x() const { return x_; }
    int y() const { return y_; }
    int brush = 3;
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    const Expected& d_;
    int x_, y_;
    bool menuOpen_ = false;  // as far as the script can tell
    std::vector<std::string> lines_;
};

class Installation {
  public:
    Installation();
    std::string hostPath(const std::string& name) const;  // a file of C:\ZB
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const;
    std::vector<uint8_t> readBytes(const std::string& name) const;
    bool exists(const std::string& name) const;
    std::vector<std::string> files() const;  // names in C:\ZB, sorted
    Result run(const std::vector<std::string>& args, const std::vector<std::string>& script) const;
    // Any program of build/bin, with the installation directory current.
    Result runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& script) const;
    // The default installation for display `letter`, made as the run command makes it.
    bool makeDefault(char letter) const;
    Result run(const std::vector<std::string>& args, const Script& script) const {
        return run(args, script.lines());
    }
    Png snap(const std::string& name) const;
    std::string snapPath(const std::string& name) const { return dir_.file(name); }

  private:
    console_test::TempDir dir_;
};

// An image block of `width` x `height` with `planes` planes (4 or 1), as the graphics library
// captures it, pixel colours from `colourAt`.
std::vector<uint8_t> makeBlock(int width, int height, int planes,
                               const std::function<int(int, int)>& colourAt);
// The colour of pixel (x, y) of a block (planes 3..0 on 16 colours).
int blockPixel(const std::vector<uint8_t>& block, int planes, int x, int y);

// Whether the rectangle (inclusive) holds only `colour`; the first other pixel in `where`.
bool allOf(const Png& png, int left, int top, int right, int bottom, int colour,
           std::string* where = nullptr);
int countOf(const Png& png, int left, int top, int right, int bottom, int colour);
// The grid square of picture pixel (i, j) shows `colour` in all nine pixels.
bool squareIs(const Png& png, int gridX, int gridY, int i, int j, int colour);

}  // namespace editor_test
