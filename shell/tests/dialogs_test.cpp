// The settings dialogs as a user meets them: Set Time and Set Date move the DOS clock (which the
// next programs see too), ScrnSave sets the blank minutes; refused and cancelled answers change
// nothing, and every dialog leaves the pull-down and the page as they were.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/builds/zb_c.h"
#include "shell/tests/menu_script.h"
#include "shell/tests/shell_run.h"

namespace shell_test {
namespace {

const shell::DisplayLayout& kE = shell::kZbC.displays[0];

// The clock's corner: the digital hours, minutes, seconds and the date.
Box ClockCorner() {
    const int left = kE.ClockX - kE.ClockHalfWidth - 3, top = kE.ClockY - kE.ClockHalfHeight - 2;
    return {left, top, left + 2 * kE.ClockHalfWidth + 6, top + 2 * kE.ClockHalfHeight + 5};
}

// The clock corner of a fresh start at `clock` in the digital style.
Png ClockAt(const std::string& clock) {
    Installation fresh;
    fresh.page("01", {{"B01S", "One"}}, "DT100N");
    fresh.run("zb_c", {"E"}, {"wait 100", "snap clock.png"}, clock);
    return fresh.snap("clock.png");
}

bool SameClock(const Png& a, const Png& b) {
    const Box c = ClockCorner();
    return SameIn(a, b, c.left, c.top, c.right, c.bottom);
}

// The keys typed into the dialog of item (column, row), then a snapshot of the page after it,
// and one before it with the same item highlighted.
std::vector<std::string> Answer(char column, int row, const std::vector<std::string>& keys) {
    return Join({{"wait 100"},
                 Item(column, row),
                 {"snap before.png", "key Enter"},
                 keys,
                 {"wait 100", "snap after.png"}});
}

// An answer and Enter.
std::vector<std::string> Typed(const std::string& text) {
    return {"type " + text, "key Enter"};
}
const std::vector<std::string> kEnterAlone = {"key Enter"};
const std::vector<std::string> kEsc = {"type 12", "key Esc"};

// The date line under the digital clock's digits.
bool SameDate(const Png& a, const Png& b) {
    const int y = kE.ClockY + kE.CharHeight + kE.RowGap;
    return SameIn(a, b, kE.ClockX - 50, y - 6, kE.ClockX + 50, y + 6);
}

bool ClockOffsetKept(const Installation& zb) {
    return std::filesystem::exists(zb.hostPath("..\\.zbclock"));
}

// Set Time (row 2) and Set Date (row 3) move the DOS clock; the clock shows it in the style
// it had, and only the clock changed on the screen. Two-digit years 80..99 are 1980..1999,
// 00..79 are 2000..2079, so today's date can be set.
TEST(ClockDialogs, AnswersSetTheDosClock) {
    struct Case {
        int row;
        std::string typed, shows;
    };
    const Case cases[] = {
        {2, "12:30", "2024-01-08 12:30:00"},    {2, "9:05:30", "2024-01-08 09:05:30"},
        {2, "12:30:45", "2024-01-08 12:30:45"}, {2, "  7:15", "2024-01-08 07:15:00"},
        {3, "07/04/90", "1990-07-04 10:00:00"}, {3, "01/09/24", "2024-01-09 10:00:00"},
        {3, "12/31/79", "2079-12-31 10:00:00"}, {3, "07/04/05", "2005-07-04 10:00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Installation zb;
        zb.page("01", {{"B01S", "One"}}, "DT100N");
        zb.run("zb_c", {"E"}, Answer('E', c.row, Typed(c.typed)));
        EXPECT_TRUE(SameClock(zb.snap("after.png"), ClockAt(c.shows)));
        const Box d = Difference(zb.snap("before.png"), zb.snap("after.png"));
        const Box clock = ClockCorner();
        EXPECT_TRUE(d.left >= clock.left && d.right <= clock.right && d.top >= clock.top &&
                    d.bottom <= clock.bottom);
        if (c.row != 3) continue;
        // The next shell and the command processor see the date as well (the time of day ran
        // on less in this run than in the one before, so only the date is compared).
        zb.run("zb_c", {"E"}, {"wait 100", "snap next.png"});
        EXPECT_TRUE(SameDate(zb.snap("next.png"), ClockAt(c.shows)));
        const Result date = zb.run("zbcmd", {"/C", "date"}, {"key Enter"});
        const std::string expected =
            c.shows.substr(5, 2) + "-" + c.shows.substr(8, 2) + "-" + c.shows.substr(0, 4);
        EXPECT_NE(date.out.find(expected), std::string::npos) << date.out;
    }
}

// Refused, cancelled and empty answers leave the clock, every file and the screen as they were.
TEST(SettingsDialogs, BadAnswersChangeNothing) {
    const std::string thirty(30, 'x');
    struct Case {
        char column;
        int row;
        std::vector<std::string> typed;
    };
    const Case cases[] = {
        {'E', 2, Typed("25:61:99")},
        {'E', 2, Typed("99:99")},
        {'E', 2, Typed(":")},
        {'E', 2, Typed("ab:cd")},
        {'E', 2, Typed("12")},
        {'E', 2, Typed(thirty)},
        {'E', 2, kEsc},
        {'E', 2, kEnterAlone},
        {'E', 3, Typed("13/45/99")},
        {'E', 3, Typed("02/30/24")},
        {'E', 3, Typed("07/04/ab")},
        {'E', 3, Typed("01/15/2026")},  // a four-digit year is not its first two digits
        {'E', 3, Typed(":")},
        {'E', 3, Typed(thirty)},
        {'E', 3, kEsc},
        {'E', 3, kEnterAlone},
        {'A', 3, kEsc},
        {'A', 3, kEnterAlone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.column) + std::to_string(c.row) + " " +
                     (c.typed.empty() ? "" : c.typed[0]));
        Installation zb;
        zb.page("01", {{"B01S", "One"}}, "DT100N");
        const std::string page = zb.read("ZB01.DAT");
        const Result r =
            zb.run("zb_c", {"E"}, Join({Answer(c.column, c.row, c.typed), {"key F10"}}));
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_FALSE(ClockOffsetKept(zb));
        EXPECT_EQ(zb.read("ZB01.DAT"), page);
        // No stray pixel of the dialog: the screen is the one before it.
        const Box d = Difference(zb.snap("before.png"), zb.snap("after.png"));
        EXPECT_TRUE(d.empty()) << d.left << "," << d.top << " " << d.right << "," << d.bottom;
    }
}

TEST(BlankAfter, MinutesAsTypedInTheItemAndTheHeader) {
    struct Case {
        std::string typed, header;
    };
    // The item reads as after a start with that header: "05", "00", "120", and a text that is
    // no number as typed (it never blanks; the header keeps "00").
    const Case cases[] = {{"5", "AT105N"},
                          {"0", "AT100N"},
                          {"120", "AT1AKN"},
                          {"12345", "AT1ANN"},
                          {"abc", "AT100N"},
                          {" 7", "AT107N"},
                          {std::string(30, 'x'), "AT100N"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Installation zb;
        zb.page("01", {{"B01S", "One"}}, "AT100N");
        zb.run("zb_c", {"E"}, Join({Answer('A', 3, Typed(c.typed)), {"key F10"}}));
        EXPECT_EQ(zb.read("ZB01.DAT").substr(0, 6), c.header);
        // The item shows what was typed: compared with a start only where that reads alike.
        if (c.header == "AT100N" && c.typed != "0") continue;
        if (c.typed[0] == ' ') continue;
        Installation fresh;
        fresh.page("01", {{"B01S", "One"}}, c.header);
        fresh.run("zb_c", {"E"}, Join({{"wait 100"}, Item('A', 3), {"wait 100", "snap open.png"}}));
        const Box column = PullDownBox(kE, 0, 5);
        EXPECT_TRUE(SameIn(zb.snap("after.png"), fresh.snap("open.png"), column.left, column.top,
                           column.right, column.bottom));
    }
}

// Blanking after the minutes typed: 5 blanks in the sixth minute change after the last input,
// 0 never blanks.
TEST(SettingsDialogs, EachPullDownWithItsDialogOnEveryDisplay) {
    struct Case {
        const char* program;
        char letter;
        char column;
        int row;
        std::vector<std::string> select, typed;
        const char* screen;
    };
    const std::vector<std::string> locked = {"key G", "key 2", "key Enter"};
    const Case cases[] = {
        {"zb_c", 'E', 'A', 3, {}, {"type 15"}, "e_dialog_blank"},
        {"zb_c", 'E', 'B', 4, locked, {"type q"}, "e_dialog_alt_key"},
        {"zb_c", 'E', 'D', 1, locked, {"type ab"}, "e_dialog_password"},
        {"zb_c", 'E', 'E', 2, {}, {"type 10:15:30"}, "e_dialog_time"},
        {"zb_c", 'E', 'E', 3, {}, {"type 01/09/24"}, "e_dialog_date"},
        {"zb_c", 'V', 'A', 3, {}, {"type 15"}, "v_dialog_blank"},
        {"zb_g", 'G', 'A', 3, {}, {"type 15"}, "g_dialog_blank"},
        {"zb_h", 'H', 'B', 4, locked, {"type q"}, "h_dialog_alt_key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        Installation zb;
        zb.page("01", {{"B01S", "One"}, {"B02SCAXY", "Locked"}});
        zb.run(c.program, {std::string(1, c.letter)},
               Join({{"wait 100"},
                     c.select,
                     Item(c.column, c.row),
                     {"key Enter"},
                     c.typed,
                     {"snap dialog.png"}}));
        ExpectScreen(zb, "dialog.png", c.screen);
    }
}

TEST(BlankAfter, TheScreenBlanksAfterTheMinutesTyped) {
    for (const auto& [typed, blanks] : {std::pair{"5", true}, std::pair{"0", false}}) {
        SCOPED_TRACE(typed);
        Installation zb;
        zb.page("01", {{"B01S", "One"}}, "AT103N");
        zb.run("zb_c", {"E"},
               Join({Answer('A', 3, Typed(typed)),
                     {"key Down", "key Down", "key Down", "wait 300000", "snap five.png",
                      "wait 120000", "snap seven.png"}}),
               "2024-01-08 10:00:30");
        const Box lit = LitBox(zb.snap("seven.png"));
        const bool blankAtSeven = lit.right - lit.left <= 2 * kE.ClockHalfWidth + 6;
        EXPECT_EQ(blankAtSeven, blanks);
        const Box early = LitBox(zb.snap("five.png"));
        EXPECT_GT(early.right - early.left, 2 * kE.ClockHalfWidth + 6);  // not yet
    }
}

}  // namespace
}  // namespace shell_test
