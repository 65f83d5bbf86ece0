// Fuzz target for the graphics library: the input bytes are a program of drawing calls with
// any arguments (huge and negative coordinates, damaged image blocks, odd viewports, every
// font and justification). After each call the pages must hold only colours of the mode and
// nothing outside the drawing area may have changed. Built with clang's -fsanitize=fuzzer
// (see CMakeLists.txt); run it as `graph_fuzz -max_total_time=300`.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics/graph.h"
#include "platform/graphics/graph_test_access.h"

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool empty() const { return at >= size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    int32_t word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        return static_cast<int32_t>(v);
    }
    // Mostly coordinates near the screen, sometimes the far ends of int.
    int coord() {
        switch (byte() & 7) {
            case 0:
                return INT_MIN + (byte() & 3);
            case 1:
                return INT_MAX - (byte() & 3);
            case 2:
                return word();
            default:
                return static_cast<int16_t>(byte() << 8 | byte()) % 800;
        }
    }
    std::vector<uint8_t> bytes(size_t n) {
        std::vector<uint8_t> out;
        while (n-- > 0 && !empty()) out.push_back(byte());
        return out;
    }
};

struct Mode {
    int driver, mode;
};
constexpr Mode kModes[] = {{graph::kCGA, graph::kCGAHi},
                           {graph::kEGA, graph::kEGAHi},
                           {graph::kHercMono, graph::kHercMonoHi},
                           {graph::kVGA, graph::kVGAHi}};

// The drawing area in screen pixels, as the library's settings make it.
struct Area {
    int left, top, right, bottom;
};
Area g_view{0, 0, -1, -1};
bool g_clip = true;

void check(const std::vector<uint8_t>& before, const Area& area) {
    const uint8_t* now = graph::test::activePagePixels();
    if (now == nullptr) return;
    const int w = graph::getMaxX() + 1, h = graph::getMaxY() + 1, top = graph::getMaxColor();
    for (int y = 0; y < h; ++y) {
        const uint8_t *row = now + size_t(y) * w, *old = before.data() + size_t(y) * w;
        if (y < area.top || y > area.bottom) {
            if (std::memcmp(row, old, w) != 0) std::abort();  // drawn outside the area
            continue;
        }
        // Left and right of the area nothing changed; inside only the mode's colours.
        if (std::memcmp(row, old, area.left) != 0) std::abort();
        if (std::memcmp(row + area.right + 1, old + area.right + 1, w - area.right - 1) != 0)
            std::abort();
        for (int x = area.left; x <= area.right; ++x)
            if (row[x] > top) std::abort();
    }
}

std::vector<uint8_t> snapshot() {
    const uint8_t* p = graph::test::activePagePixels();
    if (p == nullptr) return {};
    return {p, p + size_t(graph::getMaxX() + 1) * (graph::getMaxY() + 1)};
}

void step(Input& in, std::vector<uint8_t>& block) {
    const Area screen{0, 0, graph::getMaxX(), graph::getMaxY()};
    const Area drawing = g_clip ? g_view : screen;
    const std::vector<uint8_t> before = snapshot();
    Area changes = drawing;
    switch (in.byte() % 16) {
        case 0: {
            const Mode& m = kModes[in.byte() % 4];
            graph::initOffscreen(m.driver, m.mode);
            g_view = {0, 0, graph::getMaxX(), graph::getMaxY()};
            g_clip = true;
            return;
        }
        case 1: {
            const int l = in.coord(), t = in.coord(), r = in.coord(), b = in.coord();
            const bool clip = in.byte() & 1;
            graph::setViewPort(l, t, r, b, clip);
            if (graph::graphResult() == graph::grOk) {
                g_view = {l, t, r, b};
                g_clip = clip;
            }
            return;
        }
        case 2:
            graph::putPixel(in.coord(), in.coord(), in.byte());
            break;
        case 3:
            graph::setLineStyle(in.byte() % 6, static_cast<uint16_t>(in.word()),
                                in.byte() & 1 ? 3 : 1);
            graph::setWriteMode(in.byte() & 1);
            graph::setColor(in.byte());
            graph::line(in.coord(), in.coord(), in.coord(), in.coord());
            break;
        case 4:
            graph::rectangle(in.coord(), in.coord(), in.coord(), in.coord());
            break;
        case 5: {
            const uint8_t pattern[8] = {in.byte(), in.byte(), in.byte(), in.byte(),
                                        in.byte(), in.byte(), in.byte(), in.byte()};
            if (in.byte() & 1)
                graph::setFillPattern(pattern, in.byte());
            else
                graph::setFillStyle(in.byte() % 14, in.byte());
            graph::setBkColor(in.byte());
            graph::bar(in.coord(), in.coord(), in.coord(), in.coord());
            break;
        }
        case 6:
            graph::clearViewPort();
            changes = g_view;
            break;
        case 7:
            graph::clearDevice();
            changes = screen;
            break;
        case 8: {
            const int l = in.coord(), t = in.coord(), r = in.coord(), b = in.coord();
            graph::getImage(l, t, r, b, block);
            const unsigned size = graph::imageSize(l, t, r, b);
            if (size != block.size()) std::abort();
            return;
        }
        case 9:
            graph::putImage(in.coord(), in.coord(), block, in.byte() % 6);
            break;
        case 10: {
            // A block made of input bytes: any header, any length.
            const std::vector<uint8_t> raw = in.bytes(in.byte() * 8);
            graph::putImage(in.coord(), in.coord(), raw.data(), raw.size(), in.byte() % 6);
            break;
        }
        case 11: {
            graph::setTextStyle(in.byte() % 4, in.byte() % 2, static_cast<int8_t>(in.byte()));
            graph::setTextJustify(in.byte() % 4, in.byte() % 4);
            graph::setColor(in.byte());
            const std::vector<uint8_t> text = in.bytes(in.byte() % 40);
            const std::string s(text.begin(), text.end());
            graph::textWidth(s);
            graph::textHeight(s);
            graph::outTextXY(in.coord(), in.coord(), s);
            break;
        }
        case 12:
            graph::setActivePage(in.byte() % 3);
            return;
        case 13:
            graph::setVisualPage(in.byte() % 3);
            return;
        case 14:
            graph::getPixel(in.coord(), in.coord());
            return;
        default:
            graph::imageSize(in.coord(), in.coord(), in.coord(), in.coord());
            return;
    }
    check(before, changes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    const Mode& m = kModes[in.byte() % 4];
    graph::initOffscreen(m.driver, m.mode);
    g_view = {0, 0, graph::getMaxX(), graph::getMaxY()};
    g_clip = true;
    std::vector<uint8_t> block;
    for (int calls = 0; calls < 64 && !in.empty(); ++calls) step(in, block);
    graph::closeGraph();
    return 0;
}
