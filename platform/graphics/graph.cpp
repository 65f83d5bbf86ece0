// Drivers, modes, pages and the drawing settings.
#include <algorithm>

#include "platform/console/console.h"
#include "platform/graphics/graph_test_access.h"
#include "platform/graphics/state.h"

namespace graph {
namespace detail {

GraphStateRecord GraphState;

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
    if (!S.presented || !S.on) return;
    console::Screen screen;
    screen.pixels = S.pages[S.visual].data();
    screen.widthPx = S.mode->width;
    screen.heightPx = S.mode->height;
    screen.colours = S.mode->colours;
    screen.palette = S.shownPalette;
    console::openScreen(screen);
}

void defaults() {
    const int top = maxColour();
    S.active = S.visual = 0;
    S.colour = top;
    S.bkColour = 0;
    S.fillStyle = kSolidFill;
    S.fillColour = top;
    std::fill(std::begin(S.userPattern), std::end(S.userPattern), 0xFF);
    S.lineStyle = kSolidLn;
    S.linePattern = 0xFFFF;
    S.thickness = kNormWidth;
    S.writeMode = kCopyPut;
    S.view = {0, 0, S.mode->width - 1, S.mode->height - 1};
    S.clip = true;
    S.font = kDefaultFont;
    S.charSize = 1;
    S.hJust = kLeftText;
    S.vJust = kTopText;
    resetPalette();
}

// Opens `m` with cleared pages and default settings.
void start(const ModeInfo* m, bool presented) {
    if (S.on && S.presented && !presented) console::closeScreen();
    S.mode = m;
    for (int p = 0; p < 2; ++p)
        S.pages[p].assign(p < m->pages ? size_t(m->width) * m->height : 0, 0);
    defaults();
    S.presented = presented;
    S.on = true;
    S.result = grOk;
    present();
}

}  // namespace

void changed() {
    if (S.presented && S.on && S.active == S.visual) console::screenChanged();
}

}  // namespace detail

using namespace detail;

int registerDriver(int driver) {
    return knownDriver(driver) ? driver : grInvalidDriver;
}
int registerFont(int font) {
    return font >= kDefaultFont && font <= kSmallFont ? font : grInvalidFont;
}

// Only the system's four modes; detection picks VGA (quirk graphics-modes).
void initGraph(int& driver, int& mode, const std::string&) {
    if (driver == kDetect) {
        driver = kVGA;
        mode = kVGAHi;
    }
    const ModeInfo* m = findMode(driver, mode);
    if (!m) {
        S.result = knownDriver(driver) ? grInvalidMode : grInvalidDriver;
        driver = S.result;
        return;
    }
    start(m, true);
}

void initOffscreen(int driver, int mode) {
    const ModeInfo* m = findMode(driver, mode);
    if (!m) {
        S.result = knownDriver(driver) ? grInvalidMode : grInvalidDriver;
        return;
    }
    start(m, false);
}

int graphResult() {
    int r = S.result;
    S.result = grOk;
    return r;
}

void restoreCrtMode() {
    if (!S.on) return;
    if (S.presented) console::closeScreen();
    S.on = false;
}

// The pages cleared and every setting reset, as after initGraph (quirk set-graph-mode-resets).
void setGraphMode(int mode) {
    if (!S.mode) {
        S.result = grNoInitGraph;
        return;
    }
    const ModeInfo* m = findMode(S.mode->driver, mode);
    if (!m) {
        S.result = grInvalidMode;
        return;
    }
    start(m, S.presented);
}

void closeGraph() {
    restoreCrtMode();
    S.mode = nullptr;
    S.presented = false;
    for (auto& page : S.pages) std::vector<uint8_t>().swap(page);
}

bool graphicsOn() {
    return S.on;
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
    if (S.mode && page >= 0 && page < S.mode->pages) S.active = page;
}

void setVisualPage(int page) {
    if (!S.mode || page < 0 || page >= S.mode->pages || page == S.visual) return;
    S.visual = page;
    present();
}

int pageCount() {
    return S.mode ? S.mode->pages : 0;
}

void setColor(int colour) {
    S.colour = colour & maxColour();
}
int getColor() {
    return S.colour;
}
// The colour clearing and the empty fill paint; the palette stays (quirk set-bk-color).
void setBkColor(int colour) {
    S.bkColour = colour & maxColour();
}
int getBkColor() {
    return S.bkColour;
}

void setFillStyle(int style, int colour) {
    if (style < kEmptyFill || style > kUserFill) {
        S.result = grError;
        return;
    }
    S.fillStyle = style;
    S.fillColour = colour & maxColour();
}

void setFillPattern(const uint8_t pattern[8], int colour) {
    std::copy(pattern, pattern + 8, S.userPattern);
    S.fillStyle = kUserFill;
    S.fillColour = colour & maxColour();
}

void setLineStyle(int style, uint16_t pattern, int thickness) {
    // Solid, dotted, centre (long and short dashes) and dashed.
    // Our choice (quirk line-styles).
    static constexpr uint16_t kPatterns[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};
    if (style < kSolidLn || style > kUserBitLn ||
        (thickness != kNormWidth && thickness != kThickWidth)) {
        S.result = grError;
        return;
    }
    S.lineStyle = style;
    S.linePattern = style == kUserBitLn ? pattern : kPatterns[style];
    S.thickness = thickness;
}

void setWriteMode(int mode) {
    if (mode != kCopyPut && mode != kXorPut) {
        S.result = grError;
        return;
    }
    S.writeMode = mode;
}

namespace test {

const uint8_t* activePagePixels() {
    return activePixels();
}
const uint8_t* visualPagePixels() {
    return S.pages[S.visual].empty() ? nullptr : S.pages[S.visual].data();
}

}  // namespace test

}  // namespace graph
