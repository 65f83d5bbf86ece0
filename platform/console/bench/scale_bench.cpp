// Prints what drawing the page at the window's size costs the window host, per scaling, page and
// window size: the whole picture (a resize, a new page) and a band of 16 changed rows (a
// pointer's move, a menu opened). Plain CPU, one core.
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "platform/console/window/scale.h"

using console::window::Scaler;
using console::window::Scaling;
using console::window::Span;

int main() {
    struct Size {
        int pw, ph, ow, oh;
        const char* what;
    };
    constexpr Size kSizes[] = {{640, 350, 1280, 960, "EGA at 2x (1080p window)"},
                               {640, 480, 1024, 768, "VGA full screen 1366x768"},
                               {640, 350, 1267, 950, "EGA in 1700x950"},
                               {640, 350, 400, 300, "EGA in 500x300"},
                               {640, 350, 2560, 1920, "EGA at 4x (4K window)"},
                               {640, 350, 2880, 2160, "EGA full screen 4K"},
                               {720, 348, 2880, 2160, "Hercules full screen 4K"}};
    constexpr uint32_t kLut[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    std::mt19937 random(1);
    std::printf("%-28s %-8s %12s %16s\n", "page in window", "scale", "whole (ms)", "16 rows (ms)");
    for (const Size& s : kSizes) {
        std::vector<uint8_t> page(static_cast<size_t>(s.pw) * s.ph);
        for (uint8_t& p : page) p = static_cast<uint8_t>(random() % 16);
        std::vector<uint32_t> out(static_cast<size_t>(s.ow) * s.oh);
        for (const Scaling scaling : {Scaling::kSharp, Scaling::kInteger}) {
            Scaler scaler;
            scaler.layout(scaling, s.pw, s.ph, s.ow, s.oh);
            const auto time = [&](Span lines, int times) {
                const auto began = std::chrono::steady_clock::now();
                for (int i = 0; i < times; ++i)
                    scaler.draw(page.data(), kLut, lines, out.data(), static_cast<size_t>(s.ow));
                return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                 began)
                           .count() /
                       times;
            };
            const double whole = time(Span{0, s.oh}, 20);
            const double band = time(scaler.linesOf(Span{s.ph / 2, s.ph / 2 + 16}), 200);
            std::printf("%-28s %-8s %12.3f %16.3f\n", s.what,
                        scaling == Scaling::kSharp ? "sharp" : "integer", whole, band);
        }
    }
}
