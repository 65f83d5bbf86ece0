// Prints what the library's incremental drawing costs, per display: the pointer sprite's move
// (two exclusive-or puts of the 11x11 pointer), a full icon grid (45 copy puts of the icon
// picture), highlighting a cell (one not put), a label line of small-font text, and filling
// the whole page with the background pattern. Figures are microseconds per operation.
#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/graphics/graph.h"

namespace {

struct Display {
    const char* name;
    int driver, mode;
    int iconW, iconH;
};
constexpr Display kDisplays[] = {
    {"EGA 640x350x16", graph::kEGA, graph::kEGAHi, 62, 33},
    {"VGA 640x480x16", graph::kVGA, graph::kVGAHi, 62, 45},
    {"CGA 640x200x2", graph::kCGA, graph::kCGAHi, 62, 21},
    {"Hercules 720x348x2", graph::kHercMono, graph::kHercMonoHi, 68, 33},
};

template <typename F>
double microseconds(int repeats, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) f(i);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / repeats;
}

}  // namespace

int main() {
    const uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    std::printf("%-20s %12s %12s %12s %12s %12s\n", "display", "pointer", "icon grid", "highlight",
                "label", "page fill");
    for (const Display& d : kDisplays) {
        graph::initOffscreen(d.driver, d.mode);
        const int maxX = graph::getMaxX(), maxY = graph::getMaxY();
        for (int y = 0; y <= maxY; ++y)
            for (int x = 0; x <= maxX; ++x) graph::putPixel(x, y, (x / 7 + y / 5) & 15);
        std::vector<uint8_t> pointer, icon;
        graph::getImage(0, 0, 10, 10, pointer);
        graph::getImage(3, 3, 3 + d.iconW - 1, 3 + d.iconH - 1, icon);

        const double move = microseconds(20000, [&](int i) {
            const int x = 100 + (i % 200) * 2, y = 100 + (i % 100);
            graph::putImage(x, y, pointer, graph::kXorPut);
            graph::putImage(x + 2, y, pointer, graph::kXorPut);
        });
        const double grid = microseconds(500, [&](int) {
            for (int slot = 0; slot < 45; ++slot)
                graph::putImage(maxX - 80 - (slot / 7) * 80, 20 + (slot % 7) * (maxY / 8), icon,
                                graph::kCopyPut);
        });
        const double highlight = microseconds(
            5000, [&](int i) { graph::putImage(200 + (i % 50), 100, icon, graph::kNotPut); });
        graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
        graph::setTextJustify(graph::kCenterText, graph::kCenterText);
        graph::setColor(0);
        const double label =
            microseconds(5000, [&](int i) { graph::outTextXY(300 + (i % 40), 150, "Word Proc."); });
        graph::setFillPattern(checker, 1);
        const double fill = microseconds(500, [&](int) { graph::bar(0, 0, maxX, maxY); });
        std::printf("%-20s %12.2f %12.2f %12.2f %12.2f %12.2f\n", d.name, move, grid, highlight,
                    label, fill);
        graph::closeGraph();
    }
    std::printf(
        "(microseconds per operation; icon grid = 45 puts of the display's icon picture)\n");
    return 0;
}
