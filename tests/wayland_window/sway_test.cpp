// The session's window on a compositor that draws the frame itself (sway, headless), with the
// console's probe: the frame is the compositor's (no libdecor), the window lives through a storm
// of resizes between 1x1 and 8K, and an output's scale changed while it runs gets a picture in
// the output's own pixels; the first window on a fractional scale is sized on the output as windows
// see it; a window the compositor leaves to frame itself gets libdecor's frame.
// Skipped where sway, swaymsg, grim or wtype cannot run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/shell_window/window_fixture.h"
#include "tests/wayland_window/compositor.h"

namespace wayland_window {
namespace {

using shell_window::Eventually;
using shell_window::Rgb;

constexpr uint32_t kCyan = 0x00AAAA;  // colour 3

// A number after `key` in the first node of swaymsg's tree that has "app_id": "zenobar".
int field(const std::string& tree, const std::string& rect, const std::string& key) {
    size_t at = tree.find("\"app_id\": \"zenobar\"");
    if (at == std::string::npos) return -1;
    const size_t node = tree.rfind("\"id\":", at);
    at = tree.find("\"" + rect + "\": {", node == std::string::npos ? 0 : node);
    if (at == std::string::npos) return -1;
    at = tree.find("\"" + key + "\": ", at);
    return at == std::string::npos ? -1 : std::atoi(tree.c_str() + at + key.size() + 4);
}

// The console's probe in a window on `sway`, the host's requests on its standard error.
console_test::Process startProbe(Sway& sway, const console_test::TempDir& dir) {
    std::map<std::string, std::string> env = sway.environment();
    env["ZB_VIDEO"] = "window";
    env["WAYLAND_DEBUG"] = "client";
    return console_test::start({console_test::probePath(), "SMOKE"}, env, dir.path().string());
}

TEST(WaylandSway, TheCompositorsFrameAResizeStormAndAScaleChange) {
    Sway sway;
    if (const std::string why = sway.start(1920, 1080); !why.empty()) GTEST_SKIP() << why;
    console_test::TempDir dir;
    const console_test::Process p = startProbe(sway, dir);
    ASSERT_TRUE(console_test::saw(p, "mouse -1 2", 1500));
    std::string tree;
    ASSERT_TRUE(Eventually(20000, [&] {
        return sway.message({"-t", "get_tree"}, &tree) &&
               tree.find("\"app_id\": \"zenobar\"") != std::string::npos;
    }));
    EXPECT_NE(tree.find("\"name\": \"ZENOBAR - SMOKE\""), std::string::npos);
    EXPECT_NE(tree.find("\"shell\": \"xdg_shell\""), std::string::npos);
    const std::string requests = console_test::slurp(p.err);
    EXPECT_NE(requests.find("zxdg_toplevel_decoration_v1@"), std::string::npos)
        << "the frame asked of the compositor";
    EXPECT_EQ(requests.find("new id wl_subcompositor@"), std::string::npos)
        << "no frame of our own";

    // A storm of sizes, as fast as the compositor takes them.
    ASSERT_TRUE(sway.message({"[app_id=zenobar]", "floating", "enable"}));
    for (int i = 0; i < 40; ++i) {
        sway.message({"[app_id=zenobar]", "resize", "set", "1", "px", "1", "px"});
        sway.message({"[app_id=zenobar]", "resize", "set", "7680", "px", "4320", "px"});
    }
    // The storm's last sizes may still be on their way: 800x600 is asked until it holds.
    ASSERT_TRUE(Eventually(20000, [&] {
        sway.message({"[app_id=zenobar]", "resize", "set", "800", "px", "600", "px"});
        sway.message({"[app_id=zenobar]", "move", "position", "40", "40"});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return sway.message({"-t", "get_tree"}, &tree) &&
               field(tree, "window_rect", "width") <= 800 &&
               field(tree, "window_rect", "height") <= 600;
    })) << "the window did not come back to 800x600";
    ASSERT_TRUE(sway.type("3"));
    EXPECT_TRUE(console_test::saw(p, "key 51 0", 1500)) << "the session answers after the storm";

    // The page fills the largest 4:3 rectangle of the window, in the output's pixels, at
    // scale 1 and after the output's scale went to 2.
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        if (scale == 2) {
            ASSERT_TRUE(sway.message({"output", "HEADLESS-1", "scale", "2"}));
            EXPECT_TRUE(Eventually(20000, [&] {
                return console_test::slurp(p.err).find("set_buffer_scale(2)") != std::string::npos;
            })) << "no picture at the output's scale";
        }
        int wanted = 0;
        Stretch page;
        Rgb shot;
        const bool fills = Eventually(20000, [&] {
            if (!sway.message({"-t", "get_tree"}, &tree)) return false;
            const int w = field(tree, "window_rect", "width") * scale;
            const int h = field(tree, "window_rect", "height") * scale;
            wanted = std::min(w, h * 4 / 3);
            page = sway.screenshot(shot) ? longestRun(shot, kCyan) : Stretch{};
            return std::abs(page.width - wanted) <= 2 * scale;
        });
        EXPECT_TRUE(fills) << "the page is " << page.width << " pixels wide, not " << wanted;
    }
    ASSERT_TRUE(sway.type("q"));
    const console_test::Outcome r = shell_window::FinishWithin(p, 30000);
    EXPECT_EQ(r.code, 0);
}

// On a fractional scale the output tells windows a whole scale rounded up (2 for 1.25): the first
// window is sized on the output's size as windows see it (xdg-output), 1536x864 for 1920x1080 at
// 1.25, where the page takes the room at 4:3, not on 960x540, where it stayed 1x.
TEST(WaylandSway, TheFirstWindowIsSizedOnAFractionalOutputAsWindowsSeeIt) {
    Sway sway;
    if (const std::string why = sway.start(1920, 1080); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(sway.message({"output", "HEADLESS-1", "scale", "1.25"}));
    ASSERT_TRUE(sway.message({"for_window", "[app_id=zenobar]", "floating", "enable"}));
    console_test::TempDir dir;
    const console_test::Process p = startProbe(sway, dir);
    ASSERT_TRUE(console_test::saw(p, "mouse -1 2", 1500));
    std::string tree;
    EXPECT_TRUE(Eventually(20000, [&] {
        return sway.message({"-t", "get_tree"}, &tree) && field(tree, "geometry", "width") > 0;
    }));
    EXPECT_EQ(field(tree, "geometry", "width"), 1036);
    EXPECT_EQ(field(tree, "geometry", "height"), 777);
    ASSERT_TRUE(sway.type("q"));
    EXPECT_EQ(shell_window::FinishWithin(p, 30000).code, 0);
}

// A compositor that offers its frame may still leave a window to frame itself: sway's
// `border csd` on a floating window answers the frame asked of it with client-side decoration.
// The window is then made again with a frame of its own (libdecor's), and shows its page and
// takes keys as before.
TEST(WaylandSway, AWindowTheCompositorLeavesUnframedDrawsAFrameOfItsOwn) {
    Sway sway;
    if (const std::string why = sway.start(1280, 800); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(sway.message({"for_window", "[app_id=zenobar]", "floating", "enable"}));
    ASSERT_TRUE(sway.message({"for_window", "[app_id=zenobar]", "border", "csd"}));
    console_test::TempDir dir;
    const console_test::Process p = startProbe(sway, dir);
    ASSERT_TRUE(console_test::saw(p, "mouse -1 2", 1500));
    EXPECT_TRUE(Eventually(20000, [&] {
        return console_test::slurp(p.err).find("zxdg_toplevel_decoration_v1@") !=
                   std::string::npos &&
               console_test::slurp(p.err).find("wl_subcompositor@") != std::string::npos;
    })) << "no frame of our own after the compositor left the window unframed";
    ASSERT_TRUE(sway.type("3"));
    EXPECT_TRUE(console_test::saw(p, "key 51 0", 1500)) << "the window made again takes keys";
    // The page, and above it a frame where the desktop would show without one.
    Rgb shot;
    Stretch page;
    EXPECT_TRUE(Eventually(20000,
                           [&] {
                               page = sway.screenshot(shot) ? longestRun(shot, kCyan) : Stretch{};
                               return page.width >= 320 && page.y > 10;
                           }))
        << "the page is " << page.width << " pixels wide";
    if (page.width >= 320 && page.y > 10) {
        const uint32_t desktop = shot.at(1, 1);
        EXPECT_NE(shot.at(page.x + page.width / 2, page.y - 8), desktop)
            << "nothing drawn above the page";
    }
    // Full screen and back: the window as large as before, frame and all (its geometry, as the
    // window gives it to the compositor).
    const auto lastGeometry = [&] {
        const std::string requests = console_test::slurp(p.err);
        const size_t at = requests.rfind("set_window_geometry(");
        return at == std::string::npos ? std::string()
                                       : requests.substr(at, requests.find(')', at) - at + 1);
    };
    const std::string before = lastGeometry();
    ASSERT_TRUE(sway.message({"[app_id=zenobar]", "fullscreen", "enable"}));
    EXPECT_TRUE(Eventually(20000, [&] {
        return lastGeometry() == "set_window_geometry(0, 0, 1280, 800)";
    })) << "no full screen";
    ASSERT_TRUE(sway.message({"[app_id=zenobar]", "fullscreen", "disable"}));
    EXPECT_TRUE(Eventually(20000, [&] { return lastGeometry() == before; }))
        << lastGeometry() << " after full screen, not " << before;
    ASSERT_TRUE(sway.type("q"));
    EXPECT_EQ(shell_window::FinishWithin(p, 30000).code, 0);
}

}  // namespace
}  // namespace wayland_window
