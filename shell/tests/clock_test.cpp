// The clock and the screen blanker: the hour hand's steps, hands crossed by the second hand,
// the date texts, the twelve-hour digits, the refresh at midnight, and blanking by idle
// minutes on one-page and two-page screens.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/builds/zb_c.h"
#include "shell/tests/shell_run.h"

namespace shell_test {
namespace {

const shell::DisplayLayout& kE = shell::kZbC.displays[0];
const shell::DisplayLayout& kV = shell::kZbC.displays[1];

// A point of a hand at position `pos`, `fraction` of the way from the centre to its end.
std::pair<int, int> HandPoint(const shell::DisplayLayout& l, int pos, int rx, int ry,
                              double fraction) {
    const double angle = pos * 0.1047 - 1.571;
    return {l.ClockX + static_cast<int>(std::lround(fraction * std::lround(rx * std::cos(angle)))),
            l.ClockY + static_cast<int>(std::lround(fraction * std::lround(ry * std::sin(angle))))};
}

// Whether the hand at `pos` is drawn black from near the centre to its end.
bool HandDrawn(const Png& png, const shell::DisplayLayout& l, int pos, int rx, int ry) {
    for (double f = 0.25; f <= 1.0; f += 0.05) {
        const auto [x, y] = HandPoint(l, pos, rx, ry, f);
        if (png.at(x, y) != 0) return false;
    }
    return true;
}

TEST(Clock, HourHandStandsOnTheNextMarkFromMinute55) {
    Installation zb;
    zb.page("01", {{"B01S", "One"}});
    for (const int minute : {54, 55}) {
        zb.run("zb_c", {"E"}, {"wait 100", "snap s.png"},
               "2024-01-08 03:" + std::to_string(minute) + ":20");
        const Png png = zb.snap("s.png");
        // (3 mod 12) x 5 + minute div 11: position 19 at 3:54, 20 at 3:55.
        EXPECT_EQ(HandDrawn(png, kE, 19, kE.HourHandRX, kE.HourHandRY), minute == 54);
        EXPECT_EQ(HandDrawn(png, kE, 20, kE.HourHandRX, kE.HourHandRY), minute == 55);
    }
    zb.run("zb_c", {"E"}, {"wait 100", "snap s.png"}, "2024-01-08 10:55:20");
    ExpectScreen(zb, "s.png", "e_clock_10_55");
}

TEST(Clock, HandsCrossedByTheSecondHandShowNoGap) {
    Installation zb;
    zb.page("01", {{"B01S", "One"}});
    // At 10:20 the minute hand stands at 20 and the hour hand at 51; the second hand passes
    // both between 10:20:15 and 10:20:57.
    zb.run("zb_c", {"E"}, {"wait 42000", "snap s.png"}, "2024-01-08 10:20:15");
    const Png png = zb.snap("s.png");
    EXPECT_TRUE(HandDrawn(png, kE, 20, kE.MinuteHandRX, kE.MinuteHandRY));
    EXPECT_TRUE(HandDrawn(png, kE, 51, kE.HourHandRX, kE.HourHandRY));
    ExpectScreen(zb, "s.png", "e_clock_10_20_57");
}

TEST(Clock, DateOfSundayTheFirstInBothStyles) {
    Installation dial, digits;
    dial.page("01", {{"B01S", "One"}});
    digits.page("01", {{"B01S", "One"}}, "DT100N");
    dial.run("zb_c", {"E"}, {"wait 100", "snap s.png"}, "2023-01-01 12:00:00");
    digits.run("zb_c", {"E"}, {"wait 100", "snap s.png"}, "2023-01-01 12:00:00");
    ExpectScreen(dial, "s.png", "e_clock_sun_1");
    ExpectScreen(digits, "s.png", "e_digital_sun_1_1");
}

TEST(Clock, DigitalHoursInTwelveHours) {
    Installation zb;
    zb.page("01", {{"B01S", "One"}}, "DT100N");
    zb.run("zb_c", {"E"}, {"wait 100", "snap morning.png"}, "2024-01-08 09:05:07");
    zb.run("zb_c", {"E"}, {"wait 100", "snap evening.png"}, "2024-01-08 21:05:07");
    EXPECT_TRUE(Difference(zb.snap("morning.png"), zb.snap("evening.png")).empty());
    ExpectScreen(zb, "morning.png", "e_digital_9_05_07");
    zb.run("zb_g", {"G"}, {"wait 100", "snap g.png"}, "2024-01-08 09:05:07");
    ExpectScreen(zb, "g.png", "g_digital_9_05_07");
}

// The screen is blanked when only the clock's panel is lit.
bool Blanked(const Png& png, const shell::DisplayLayout& l) {
    const Box lit = LitBox(png);
    return !lit.empty() && lit.right - lit.left <= 2 * l.ClockHalfWidth + 6 &&
           lit.bottom - lit.top <= 2 * l.ClockHalfHeight + 5;
}

// A clock that has run for a while equals one drawn fresh at that moment, pixel for pixel, on
// every display and in both styles: each erasure and redrawing in between leaves nothing of
// its own. From 10:20:00 the second hand crosses the minute hand (20) and the hour hand (51)
// every minute, and stands on each at 10:20:20 and 10:20:51; at 10:54 the minute hand stands
// on the hour hand (54), and at 10:55 it has just left it.
TEST(Clock, ARunningClockEqualsAFreshOne) {
    struct Display {
        const char* program;
        const char* letter;
    };
    const Display displays[] = {{"zb_c", "E"}, {"zb_c", "V"}, {"zb_g", "G"}, {"zb_h", "H"}};
    const int runFor_s[] = {20, 40, 51, 120, 300, 2040, 2100, 3600};
    for (const char* style : {"AT100N", "DT100N"}) {
        for (const Display& d : displays) {
            Installation zb;
            zb.page("01", {{"B01S", "One"}}, style);
            std::vector<std::string> script = {"wait 100"};
            for (size_t i = 0; i < std::size(runFor_s); ++i) {
                script.push_back(
                    "wait " +
                    std::to_string((runFor_s[i] - (i == 0 ? 0 : runFor_s[i - 1])) * 1000));
                script.push_back("snap ran" + std::to_string(runFor_s[i]) + ".png");
            }
            zb.run(d.program, {d.letter}, script, "2024-01-08 10:20:00");
            for (const int s : runFor_s) {
                char clock[32];
                std::snprintf(clock, sizeof clock, "2024-01-08 %02d:%02d:%02d",
                              10 + (1200 + s) / 3600, (1200 + s) / 60 % 60, s % 60);
                zb.run(d.program, {d.letter}, {"wait 100", "snap fresh.png"}, clock);
                const Box diff =
                    Difference(zb.snap("ran" + std::to_string(s) + ".png"), zb.snap("fresh.png"));
                EXPECT_TRUE(diff.empty()) << style << " " << d.letter << " after " << s << " s ("
                                          << clock << "): differs in " << diff.left << ","
                                          << diff.top << " - " << diff.right << "," << diff.bottom;
            }
        }
    }
}

TEST(Blanker, BlanksAtTheFourthMinuteChangeAndWakes) {
    struct Case {
        std::string display, settings;
        const shell::DisplayLayout* layout;
    };
    const Case cases[] = {{"E", "AT102N", &kE}, {"E", "DT102N", &kE}, {"V", "AT102N", &kV}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display + " " + c.settings);
        Installation zb;
        zb.page("01", {{"B01S", "One"}, {"B02S", "Two"}}, c.settings);
        zb.run("zb_c", {c.display},
               {"wait 100", "snap first.png", "wait 149000", "snap before.png", "wait 2000",
                "snap blank.png", "wait 5000", "snap later.png", "key Down", "wait 100",
                "snap woken.png"},
               "2024-01-08 10:00:30");
        // The start counts as the first change of the clock's minute: blank at 10:03.
        EXPECT_FALSE(Blanked(zb.snap("before.png"), *c.layout));
        EXPECT_TRUE(Blanked(zb.snap("blank.png"), *c.layout));
        // The clock wanders two pixels right and up each second.
        const Box a = LitBox(zb.snap("blank.png")), b = LitBox(zb.snap("later.png"));
        EXPECT_EQ(b.left - a.left, 10);
        EXPECT_EQ(b.top - a.top, -10);
        // The key wakes the screen and acts: the page is back.
        const Png first = zb.snap("first.png"), woken = zb.snap("woken.png");
        const Box cells{SlotCell(*c.layout, 2).left, SlotCell(*c.layout, 1).top,
                        SlotCell(*c.layout, 1).right, SlotCell(*c.layout, 2).bottom};
        EXPECT_TRUE(SameIn(first, woken, cells.left, cells.top, cells.right, cells.bottom));
        if (c.display == "V" && c.settings[0] == 'A') ExpectScreen(zb, "blank.png", "v_blank");
    }
    // Never with 0 minutes.
    Installation never;
    never.page("01", {{"B01S", "One"}}, "AT100N");
    never.run("zb_c", {"E"}, {"wait 600000", "snap s.png"});
    EXPECT_FALSE(Blanked(never.snap("s.png"), kE));
}

// The key that wakes the screen acts, on one page (VGA) as on two (EGA): an Alt+letter
// launches its icon, and a cursor key moves the pointer on the page shown again.
TEST(Blanker, TheWakingKeyActsOnEveryDisplay) {
    for (const auto& [display, layout] : {std::pair{"E", &kE}, std::pair{"V", &kV}}) {
        SCOPED_TRACE(display);
        Installation zb;
        zb.page("01", {{"B01S", "One"}, {"B02SO", "Two"}}, "AT101N");
        Result r = zb.run("zb_c", {display}, {"wait 200000", "snap blank.png", "key Alt+O"},
                          "2024-01-08 10:00:30");
        EXPECT_TRUE(Blanked(zb.snap("blank.png"), *layout));
        EXPECT_EQ(r.code, 2) << r.err;
        zb.run("zb_c", {display}, {"wait 200000", "key Down", "wait 100", "snap woken.png"},
               "2024-01-08 10:00:30");
        zb.run("zb_c", {display}, {"wait 100", "key Down", "wait 100", "snap moved.png"},
               "2024-01-08 10:00:30");
        // Everything right of the clock's corner: the grid and the pointer one line down.
        const Png woken = zb.snap("woken.png"), moved = zb.snap("moved.png");
        const int left = layout->ClockX + layout->ClockHalfWidth + 4;
        EXPECT_TRUE(SameIn(woken, moved, left, 0, layout->maxX, layout->maxY));
    }
}

TEST(Clock, PanelDrawnAgainOnceAtMidnight) {
    // The refresh at midnight wakes the screen, so the idle count starts again: with one
    // minute set, the screen blanks at 00:02 instead of 00:00. The digital clock also
    // refreshes at 13:00; the dial does not.
    struct Case {
        std::string settings, start;
    };
    const Case cases[] = {{"AT101N", "2024-01-07 23:58:30"},
                          {"DT101N", "2024-01-07 23:58:30"},
                          {"DT101N", "2024-01-08 12:58:30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings + " " + c.start);
        Installation zb;
        zb.page("01", {{"B01S", "One"}}, c.settings);
        zb.run("zb_c", {"E"},
               {"wait 100", "wait 180000", "snap early.png", "wait 31000", "snap late.png"},
               c.start);
        EXPECT_FALSE(Blanked(zb.snap("early.png"), kE));  // 00:01:30
        EXPECT_TRUE(Blanked(zb.snap("late.png"), kE));    // 00:02:01
    }
    Installation dial;
    dial.page("01", {{"B01S", "One"}}, "AT101N");
    dial.run("zb_c", {"E"}, {"wait 100", "wait 92000", "snap s.png"}, "2024-01-08 12:58:30");
    EXPECT_TRUE(Blanked(dial.snap("s.png"), kE));  // 13:00:02: no refresh at 13:00
}

}  // namespace
}  // namespace shell_test
