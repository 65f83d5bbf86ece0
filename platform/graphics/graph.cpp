// Drivers, modes, pages and the drawing settings.
#include <algorithm>

#include "platform/console/console.h"
#include "platform/graphics/graph_test_access.h"
#include "platform/graphics/state.h"

namespace graph {
namespace detail {

GraphState g;

namespace {

const ModeInfo* findMode(int driver, int mode) {
    for (const ModeInfo& m : kModes)
        if (m.driver == driver && m.mode == mode) return &m;
    return nullptr;
}

bool knownDriver(int driver) {
    return std::any_of(std::begin(kModes), std::end(kModes),
                       [&](const ModeInfo& m) { return m.driver == driver; });
}

void present() {
    if (!g.presented || !g.on) return;
    console::Screen screen;
    screen.pixels = g.pages[g.visual].data();
    screen.width_px = g.mode->width;
    screen.height_px = g.mode->height;
    screen.colours = g.mode->colours;
    screen.palette = g.shownPalette;
    console::openScreen(screen);
}

void defaults() {
    const int top = maxColour();
    g.active = g.visual = 0;
    g.colour = top;
    g.bkColour = 0;
    g.fillStyle = kSolidFill;
    g.fillColour = top;
    std::fill(std::begin(g.userPattern), std::end(g.userPattern), 0xFF);
    g.lineStyle = kSolidLn;
    g.linePattern = 0xFFFF;
    g.thickness = kNormWidth;
    g.writeMode = kCopyPut;
    g.view = {0, 0, g.mode->width - 1, g.mode->height - 1};
    g.clip = true;
    g.font = kDefaultFont;
    g.charSize = 1;
    g.hJust = kLeftText;
    g.vJust = kTopText;
    resetPalette();
}

// Opens `m` with cleared pages and default settings.
void start(const ModeInfo* m, bool presented) {
    if (g.on && g.presented && !presented) console::closeScreen();
    g.mode = m;
    for (int p = 0; p < 2; ++p)
        g.pages[p].assign(p < m->pages ? size_t(m->width) * m->height : 0, 0);
    defaults();
    g.presented = presented;
    g.on = true;
    g.result = grOk;
    present();
}

}  // namespace

void changed() {
    if (g.presented && g.on && g.active == g.visual) console::screenChanged();
}

}  // namespace detail

using namespace detail;

int registerDriver(int driver) {
    return knownDriver(driver) ? driver : grInvalidDriver;
}
int registerFont(int font) {
    return font >= kDefaultFont && font <= kSmallFont ? font : grInvalidFont;
}

void initGraph(int& driver, int& mode, const std::string&) {
    if (driver == kDetect) {
        driver = kVGA;
        mode = kVGAHi;
    }
    const ModeInfo* m = findMode(driver, mode);
    if (!m) {
        g.result = knownDriver(driver) ? grInvalidMode : grInvalidDriver;
        driver = g.result;
        return;
    }
    start(m, true);
}

void initOffscreen(int driver, int mode) {
    const ModeInfo* m = findMode(driver, mode);
    if (!m) {
        g.result = knownDriver(driver) ? grInvalidMode : grInvalidDriver;
        return;
    }
    start(m, false);
}

int graphResult() {
    int r = g.result;
    g.result = grOk;
    return r;
}

void restoreCrtMode() {
    if (!g.on) return;
    if (g.presented) console::closeScreen();
    g.on = false;
}

void setGraphMode(int mode) {
    if (!g.mode) {
        g.result = grNoInitGraph;
        return;
    }
    const ModeInfo* m = findMode(g.mode->driver, mode);
    if (!m) {
        g.result = grInvalidMode;
        return;
    }
    start(m, g.presented);
}

void closeGraph() {
    restoreCrtMode();
    g.mode = nullptr;
    g.presented = false;
    for (auto& page : g.pages) std::vector<uint8_t>().swap(page);
}

bool graphicsOn() {
    return g.on;
}

int getMaxX() {
    return width() - 1;
}
int getMaxY() {
    return height() - 1;
}
int getMaxColor() {
    return maxColour();
}

void setActivePage(int page) {
    if (g.mode && page >= 0 && page < g.mode->pages) g.active = page;
}

void setVisualPage(int page) {
    if (!g.mode || page < 0 || page >= g.mode->pages || page == g.visual) return;
    g.visual = page;
    present();
}

int pageCount() {
    return g.mode ? g.mode->pages : 0;
}

void setColor(int colour) {
    g.colour = colour & maxColour();
}
int getColor() {
    return g.colour;
}
void setBkColor(int colour) {
    g.bkColour = colour & maxColour();
}
int getBkColor() {
    return g.bkColour;
}

void setFillStyle(int style, int colour) {
    if (style < kEmptyFill || style > kUserFill) {
        g.result = grError;
        return;
    }
    g.fillStyle = style;
    g.fillColour = colour & maxColour();
}

void setFillPattern(const uint8_t pattern[8], int colour) {
    std::copy(pattern, pattern + 8, g.userPattern);
    g.fillStyle = kUserFill;
    g.fillColour = colour & maxColour();
}

void setLineStyle(int style, uint16_t pattern, int thickness) {
    // Solid, dotted, centre (long and short dashes) and dashed.
    // Our choice (quirk line-styles).
    static constexpr uint16_t kPatterns[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};
    if (style < kSolidLn || style > kUserBitLn ||
        (thickness != kNormWidth && thickness != kThickWidth)) {
        g.result = grError;
        return;
    }
    g.lineStyle = style;
    g.linePattern = style == kUserBitLn ? pattern : kPatterns[style];
    g.thickness = thickness;
}

void setWriteMode(int mode) {
    if (mode != kCopyPut && mode != kXorPut) {
        g.result = grError;
        return;
    }
    g.writeMode = mode;
}

namespace test {

const uint8_t* activePagePixels() {
    return activePixels();
}
const uint8_t* visualPagePixels() {
    return g.pages[g.visual].empty() ? nullptr : g.pages[g.visual].data();
}

}  // namespace test

}  // namespace graph
