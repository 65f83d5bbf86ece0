// The icon library on the built editor: the pages of every icon of the display, their layout
// and footers, paging, copying an icon into the editor, and Del with its confirmation.
#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "editor/tests/editor_run.h"
#include "platform/graphics/graph.h"

namespace editor_test {
namespace {

constexpr int kPitch = 3 * 3 + 2 * 29;    // E: column pitch 3 sx + 2 ux
constexpr int kRow = 2 * 15 + 5 * 2 + 2;  // E: row pitch 2 uy + 5 sy + 2

std::string iconName(int n) {
    char name[8];
    std::snprintf(name, sizeof name, "%c%02d", 'A' + n / 100, n % 100);
    return name;
}

// Icon n: all of colour 1 + n mod 14.
int iconColour(int n) {
    return 1 + n % 14;
}

void writeIcon(const Installation& zb, int n) {
    zb.writeBytes(iconName(n) + "E.ICN",
                  makeBlock(62, 33, 4, [n](int, int) { return iconColour(n); }));
}

void setDosAttributes(const Installation& zb, const std::string& name, const char* value) {
    ASSERT_EQ(setxattr(zb.hostPath(name).c_str(), "user.DOSATTRIB", value, std::strlen(value), 0),
              0);
}

// Where slot s of a page stands on E.
int slotX(int s) {
    return kE.maxX - (s / 8 + 1) * kPitch;
}
int slotY(int s) {
    return 3 * kE.sy + (s % 8) * kRow;
}
bool slotShows(const Png& png, int s, int colour) {
    return allOf(png, slotX(s), slotY(s), slotX(s) + 61, slotY(s) + 32, colour);
}
// The icon's top rows, above a pointer resting on its middle.
bool slotTopShows(const Png& png, int s, int colour) {
    return allOf(png, slotX(s), slotY(s), slotX(s) + 61, slotY(s) + 9, colour);
}
// A place between two columns of icons, where the pointer covers none.
constexpr int kParkX = 639 - 5 * kPitch - 5, kParkY = 200;

// The footer as the graphics library draws it on E: first line and second line, each in
// colour 0 and again one pixel right and up in colour 15 (the black second line of MORE ICONS
// has its three dots).
bool footerIs(const Png& png, const char* first, const char* second, const char* secondBlack) {
    graph::initOffscreen(graph::kEGA, graph::kEGAHi);
    graph::setFillStyle(graph::kSolidFill, 7);
    graph::bar(0, 0, kE.maxX, kE.maxY);
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kLeftText, graph::kBottomText);
    const int x = kE.ux, y = kE.maxY - 2 * kE.uy;
    graph::setColor(0);
    graph::outTextXY(x, y, first);
    graph::outTextXY(x, y + kE.itemHeight, secondBlack);
    graph::setColor(15);
    graph::outTextXY(x + 1, y - 1, first);
    graph::outTextXY(x + 1, y + kE.itemHeight - 1, second);
    bool same = true;
    for (int j = y - 10; j <= y + kE.itemHeight + 2; ++j)
        for (int i = 0; i < 100; ++i) same = same && png.at(i, j) == graph::getPixel(i, j);
    graph::closeGraph();
    return same;
}

// Copy Icon, and the script's pointer where the library leaves it.
void openLibrary(Script& s) {
    s.choose(0, 2).closed();
}

TEST(Library, ListsTheDisplaysIconsButTheEditedOne) {
    Installation zb;
    for (int n = 0; n < 6; ++n) writeIcon(zb, n);
    writeIcon(zb, 7);
    setDosAttributes(zb, "A05E.ICN", "0x23");  // hidden, read-only
    std::filesystem::create_directory(zb.hostPath("A06E.ICN"));
    zb.writeBytes("ABCE.ICN", makeBlock(62, 33, 4, [](int, int) { return 15; }));
    for (const char* other : {"ABE.ICN", "ABCDE.ICN", "ABCV.ICN"})
        zb.writeBytes(other, makeBlock(62, 33, 4, [](int, int) { return 0; }));
    Script s(kE);
    openLibrary(s);
    s.snap("page.png").to(slotX(2) + 31, slotY(2) + 16).press().rebuilt().aside();
    s.snap("copied.png").quit();
    ASSERT_EQ(zb.run({"E", "abc"}, s).code, 0);
    const Png page = zb.snap("page.png");
    for (int n = 0; n < 6; ++n) EXPECT_TRUE(slotShows(page, n, iconColour(n))) << n;
    // The directory named like an icon takes no slot: A07 stands in slot 6.
    EXPECT_TRUE(slotShows(page, 6, iconColour(7)));
    EXPECT_TRUE(slotShows(page, 7, 7));
    EXPECT_TRUE(footerIs(page, "LAST", "PAGE", "PAGE"));
    // The label under slot 0: its name and the display letter in black.
    EXPECT_GT(countOf(page, slotX(0) + 15, 47 - 7, slotX(0) + 15 + 32, 47, 0), 20);
    const Png copied = zb.snap("copied.png");
    EXPECT_TRUE(
        allOf(copied, kE.pictureX, kE.pictureY, kE.pictureX + 61, kE.pictureY + 32, iconColour(2)));
    EXPECT_TRUE(squareIs(copied, kE.gridX, kE.gridY, 20, 20, iconColour(2)));
    EXPECT_EQ(zb.readBytes("ABCE.ICN").size(), 1062u);  // copying writes nothing
}

TEST(Library, PagesOfSeventyIcons) {
    for (const int count : {70, 71}) {
        SCOPED_TRACE(count);
        Installation zb;
        for (int n = 0; n < count; ++n) writeIcon(zb, n);
        Script s(kE);
        openLibrary(s);
        s.snap("first.png").to(40, kE.maxY - 30).press().to(kParkX, kParkY).snap("second.png");
        s.to(slotX(0) + 31, slotY(0) + 16).press().rebuilt().aside().snap("copied.png").quit();
        ASSERT_EQ(zb.run({"E", "zzz"}, s).code, 0);
        const Png first = zb.snap("first.png");
        for (int n = 0; n < 70; ++n) ASSERT_TRUE(slotShows(first, n, iconColour(n))) << n;
        if (count == 70) {
            EXPECT_TRUE(footerIs(first, "LAST", "PAGE", "PAGE"));
            // The click on the footer of the last page leaves without copying.
            EXPECT_TRUE(allOf(zb.snap("copied.png"), kE.pictureX, kE.pictureY, kE.pictureX + 61,
                              kE.pictureY + 32, 7));
            continue;
        }
        EXPECT_TRUE(footerIs(first, "MORE", "ICONS", "ICONS..."));
        const Png second = zb.snap("second.png");
        EXPECT_TRUE(slotShows(second, 0, iconColour(70)));
        EXPECT_TRUE(slotShows(second, 1, 7));
        EXPECT_TRUE(footerIs(second, "LAST", "PAGE", "PAGE"));
        EXPECT_TRUE(allOf(zb.snap("copied.png"), kE.pictureX, kE.pictureY, kE.pictureX + 61,
                          kE.pictureY + 32, iconColour(70)));
    }
}

TEST(Library, AtMostTwoHundredFiftyFiveIcons) {
    Installation zb;
    for (int n = 0; n < 300; ++n) writeIcon(zb, n);
    Script s(kE);
    openLibrary(s);
    for (int page = 1; page <= 3; ++page) s.to(40, kE.maxY - 30 + page % 2).press();
    s.to(kParkX, kParkY).snap("last.png").to(slotX(0) + 31, slotY(0) + 16).press().quit();
    ASSERT_EQ(zb.run({"E", "zzz"}, s).code, 0);
    const Png last = zb.snap("last.png");
    for (int n = 0; n < 45; ++n) ASSERT_TRUE(slotShows(last, n, iconColour(210 + n))) << n;
    EXPECT_TRUE(slotShows(last, 45, 7));
    EXPECT_TRUE(footerIs(last, "LAST", "PAGE", "PAGE"));
}

TEST(Library, DelAsksAndRemovesOnlyTheChosenIconFile) {
    Installation zb;
    for (int n = 0; n < 4; ++n) writeIcon(zb, n);
    setDosAttributes(zb, "A02E.ICN", "0x27");  // hidden, system, read-only
    zb.writeBytes("A02V.ICN", makeBlock(62, 45, 4, [](int, int) { return 3; }));
    Script s(kE);
    openLibrary(s);
    // The third icon of the first column: refused with N, removed with Y.
    s.to(slotX(2) + 31, slotY(2) + 16).key("Del").snap("asked.png").key("n").snap("kept.png");
    s.key("Del").key("y").snap("deleted.png");
    // Choosing it now copies nothing: the picture stays as it was.
    s.press().rebuilt().aside().snap("after.png").quit();
    ASSERT_EQ(zb.run({"E", "zzz"}, s).code, 0);
    EXPECT_FALSE(footerIs(zb.snap("asked.png"), "LAST", "PAGE", "PAGE"));
    const Png kept = zb.snap("kept.png");
    EXPECT_TRUE(slotTopShows(kept, 2, iconColour(2)));
    EXPECT_TRUE(footerIs(kept, "LAST", "PAGE", "PAGE"));
    EXPECT_TRUE(slotTopShows(zb.snap("deleted.png"), 2, 7));
    EXPECT_TRUE(slotShows(zb.snap("deleted.png"), 3, iconColour(3)));
    EXPECT_EQ(zb.files(),
              (std::vector<std::string>{"A00E.ICN", "A01E.ICN", "A02V.ICN", "A03E.ICN"}));
    EXPECT_TRUE(allOf(zb.snap("after.png"), kE.pictureX, kE.pictureY, kE.pictureX + 61,
                      kE.pictureY + 32, 7));
}

TEST(Library, TwoColourPagesKeepTheCheckerboardInPhase) {
    Installation zb;
    // A G icon of background in the phase of its own origin: seamless wherever it lands in
    // phase.
    for (int n = 0; n < 3; ++n)
        zb.writeBytes(iconName(n) + "G.ICN",
                      makeBlock(62, 21, 1, [](int i, int j) { return (i + j) % 2 == 0 ? 1 : 0; }));
    Script s(kG);
    s.choose(0, 2).closed().snap("page.png").to(10, 60).press().quit();
    ASSERT_EQ(zb.run({"G", "zzz"}, s).code, 0);
    const Png page = zb.snap("page.png");
    const int px = 3 * kG.sx + 2 * kG.ux;
    for (int r = 0; r < 3; ++r) {
        const int x0 = kG.maxX - px, y0 = 4 * kG.sy + r * (2 * kG.uy + 5 * kG.sy);
        for (int j = 0; j < 16; ++j)  // the label covers the bottom rows
            for (int i = -2; i < 62; ++i)
                ASSERT_EQ(page.at(x0 + i, y0 + j), backgroundAt(kG, x0 + i, y0 + j))
                    << r << ": " << i << "," << j;
    }
}

}  // namespace
}  // namespace editor_test

namespace editor_test {
namespace {

TEST(Library, F10LeavesFromTheLibrary) {
    Installation zb;
    writeIcon(zb, 0);
    Script s(kE);
    openLibrary(s);
    s.quit();
    const Result r = zb.run({"E", "zzz"}, s);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(zb.files(), std::vector<std::string>{"A00E.ICN"});
}

}  // namespace
}  // namespace editor_test

namespace editor_test {
namespace {

TEST(Library, ShortIconFileShowsItsCompleteRows) {
    Installation zb;
    writeIcon(zb, 0);
    std::vector<uint8_t> bytes = makeBlock(62, 33, 4, [](int, int) { return 12; });
    bytes.resize(4 + 10 * 32);  // ten rows
    zb.writeBytes("A01E.ICN", bytes);
    writeIcon(zb, 2);
    Script s(kE);
    openLibrary(s);
    s.snap("page.png").to(slotX(1) + 31, slotY(1) + 16).press().quit();
    ASSERT_EQ(zb.run({"E", "zzz"}, s).code, 0);
    const Png page = zb.snap("page.png");
    EXPECT_TRUE(slotShows(page, 0, iconColour(0)));
    EXPECT_TRUE(allOf(page, slotX(1), slotY(1), slotX(1) + 61, slotY(1) + 9, 12));
    // The rest of the library's buffer keeps the icon read before it.
    EXPECT_TRUE(allOf(page, slotX(1), slotY(1) + 10, slotX(1) + 61, slotY(1) + 32, iconColour(0)));
    EXPECT_TRUE(slotShows(page, 2, iconColour(2)));
}

}  // namespace
}  // namespace editor_test
