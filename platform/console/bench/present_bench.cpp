// Prints what handing one frame to the session's window costs a program, per display mode: the
// page changes, the program waits (which sends it to the window host), as a program's poll
// does. What the host's presenting costs shows in tests/session_bench. Needs an X display
// (for example: xvfb-run -s "-screen 0 1920x1080x24" build/bench/console_present_bench).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/console/console.h"

int main() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) {
        std::fprintf(stderr, "console_present_bench needs an X display (try xvfb-run)\n");
        return 1;
    }
    setenv("ZB_VIDEO", "window", 1);
    console::beginProgram("BENCH", "");
    struct Mode {
        const char* name;
        int w, h, colours;
    };
    constexpr Mode kModes[] = {{"VGA 640x480x16", 640, 480, 16},
                               {"EGA 640x350x16", 640, 350, 16},
                               {"CGA 640x200x2", 640, 200, 2},
                               {"Hercules 720x348x2", 720, 348, 2}};
    constexpr int kFrames = 300;
    for (const Mode& m : kModes) {
        std::vector<uint8_t> page(static_cast<size_t>(m.w) * m.h);
        console::openScreen(console::Screen{page.data(), m.w, m.h, m.colours});
        console::waitEvent(0);
        const auto began = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) {
            for (size_t i = static_cast<size_t>(f) % 7; i < page.size(); i += 7)
                page[i] = static_cast<uint8_t>((i + f) % m.colours);
            console::screenChanged();
            console::waitEvent(0);
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                .count();
        std::printf("%-20s %6.2f ms per frame (target under 4 ms)\n", m.name, ms / kFrames);
    }
    console::endProgram(0);
}
