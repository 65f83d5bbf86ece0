// Helpers for the graphics tests: graphics on pages that are never shown, and their pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/graphics/graph.h"
#include "platform/graphics/graph_test_access.h"

namespace graph_testing {

struct Display {
    const char* name;
    int driver, mode;
    int width, height, colours;
};
inline constexpr Display kCGA{"CGA", graph::kCGA, graph::kCGAHi, 640, 200, 2};
inline constexpr Display kEGA{"EGA", graph::kEGA, graph::kEGAHi, 640, 350, 16};
inline constexpr Display kHerc{"Hercules", graph::kHercMono, graph::kHercMonoHi, 720, 348, 2};
inline constexpr Display kVGA{"VGA", graph::kVGA, graph::kVGAHi, 640, 480, 16};

inline void open(const Display& d) {
    graph::initOffscreen(d.driver, d.mode);
    ASSERT_EQ(graph::graphResult(), graph::grOk);
}

inline int px(int x, int y) {
    return graph::test::activePagePixels()[y * (graph::getMaxX() + 1) + x];
}
inline std::vector<uint8_t> page() {
    const uint8_t* p = graph::test::activePagePixels();
    return {p, p + size_t(graph::getMaxX() + 1) * (graph::getMaxY() + 1)};
}
// The pixels of a screen rectangle as rows of characters: '.' for 0, else the colour digit
// in hex.
inline std::string area(int left, int top, int right, int bottom) {
    std::string out;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) out += "0123456789ABCDEF"[px(x, y)];
        out += '\n';
    }
    for (char& c : out)
        if (c == '0') c = '.';
    return out;
}
// The smallest rectangle holding every pixel that is not 0 (left > right when none).
struct Box {
    int left, top, right, bottom;
    bool operator==(const Box&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}
inline Box ink() {
    Box b{1 << 30, 1 << 30, -1, -1};
    for (int y = 0; y <= graph::getMaxY(); ++y)
        for (int x = 0; x <= graph::getMaxX(); ++x)
            if (px(x, y)) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

}  // namespace graph_testing
