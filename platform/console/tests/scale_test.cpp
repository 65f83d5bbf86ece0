// The page drawn at the window's size: where it shows, that whole multiples stay exact, that
// the sharp picture keeps rows even and edges narrow, that a small window loses no row or
// column, and that drawing only the lines of the changed rows gives the whole picture.
#include "platform/console/window/scale.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace console::window {
namespace {

constexpr uint32_t kLut[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct Picture {
    int w, h;
    std::vector<uint32_t> px;
    Picture(int width, int height) : w(width), h(height), px(size_t(width) * height, 0xDEAD) {}
    uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

Picture drawn(Scaler& s, const std::vector<uint8_t>& page, int outW, int outH) {
    Picture out(outW, outH);
    s.draw(page.data(), kLut, Span{0, outH}, out.px.data(), size_t(outW));
    return out;
}

std::vector<uint8_t> randomPage(int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> page(size_t(w) * h);
    for (uint8_t& p : page) p = uint8_t(random() % 16);
    return page;
}

std::string named(int pw, int ph, int ow, int oh) {
    return std::to_string(pw) + "x" + std::to_string(ph) + " in " + std::to_string(ow) + "x" +
           std::to_string(oh);
}

TEST(Scale, SharpFillsTheLargestFourToThreeRectangleCentred) {
    struct Case {
        int ow, oh;
        Rect want;
    };
    const Case cases[] = {
        {1366, 768, {171, 0, 1024, 768}},    // a laptop's full screen: the whole height
        {1700, 950, {216, 0, 1267, 950}},    // between whole multiples
        {500, 300, {50, 0, 400, 300}},       // smaller than the page
        {3840, 2160, {480, 0, 2880, 2160}},  // 4K full screen
        {640, 1000, {0, 260, 640, 480}},     // a tall window: the whole width
        {1, 1, {0, 0, 1, 1}},
        {0, 500, {0, 0, 0, 0}},
    };
    for (const int pw : {640, 720})
        for (const Case& c : cases) {
            const Rect r = placeOf(Scaling::kSharp, pw, 350, c.ow, c.oh);
            const std::string what = named(pw, 350, c.ow, c.oh);
            EXPECT_EQ(r.x, c.want.x) << what;
            EXPECT_EQ(r.y, c.want.y) << what;
            EXPECT_EQ(r.w, c.want.w) << what;
            EXPECT_EQ(r.h, c.want.h) << what;
        }
}

TEST(Scale, OutputScaleFromTheDesktopElseTheDpi) {
    struct Case {
        double desktop, dpi, want;
    };
    const Case cases[] = {{0, 0, 1},       {0, 96, 1},  {0, 192, 2}, {0, 144, 1.5}, {2, 96, 2},
                          {1.25, 0, 1.25}, {3, 192, 3}, {0, 48, 1},  {0, 9600, 8},  {-2, 0, 1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(outputScale(c.desktop, c.dpi), c.want) << c.desktop << " " << c.dpi;
}

TEST(Scale, FirstWindowIsAsLargeToTheEyeAtEveryOutputScale) {
    struct Case {
        Scaling scaling;
        int pw;
        double scale;
        int sw, sh;
        int w, h;
    };
    const Case cases[] = {
        {Scaling::kSharp, 640, 1, 1920, 1080, 1280, 960},       // 1080p: 2x
        {Scaling::kSharp, 640, 2, 3840, 2160, 2560, 1920},      // 4K at 2: the same to the eye
        {Scaling::kSharp, 640, 1, 1366, 768, 921, 690},         // a laptop: its room, not 1x
        {Scaling::kInteger, 640, 1, 1366, 768, 640, 480},       // whole multiples only
        {Scaling::kSharp, 640, 1, 1600, 900, 1080, 810},        // its room
        {Scaling::kSharp, 640, 1, 1920, 1200, 1280, 960},       // 2x, near enough its room
        {Scaling::kSharp, 640, 1, 800, 600, 640, 480},          // 1x, near enough its room
        {Scaling::kSharp, 640, 1.5, 3840, 2160, 2592, 1944},    // the room of 2560x1440, times 1.5
        {Scaling::kInteger, 640, 1.5, 3840, 2160, 1920, 1440},  // 2x of 2560x1440, times 1.5
        {Scaling::kSharp, 640, 1.25, 3840, 2160, 2400, 1800},
        {Scaling::kInteger, 640, 1.25, 3840, 2160, 1920, 1440},  // whole multiples only
        {Scaling::kSharp, 720, 1, 2560, 1440, 1440, 1080},       // Hercules 2x
        {Scaling::kSharp, 640, 8, 1920, 1080, 1440, 1080},       // never beyond the screen
        {Scaling::kSharp, 640, 1, 0, 0, 640, 480},
    };
    for (const Case& c : cases) {
        const Rect r = firstWindow(c.scaling, c.pw, c.scale, c.sw, c.sh);
        const std::string what = std::to_string(c.pw) + " at " + std::to_string(c.scale) + " on " +
                                 std::to_string(c.sw) + "x" + std::to_string(c.sh);
        EXPECT_EQ(r.w, c.w) << what;
        EXPECT_EQ(r.h, c.h) << what;
    }
}

// The pages of the displays and the text screen, at sizes a window takes.
struct Size {
    int pw, ph, ow, oh;
};
constexpr Size kSizes[] = {
    {640, 480, 640, 480}, {640, 350, 1280, 960},  {640, 200, 1366, 768},  {720, 348, 1700, 950},
    {640, 350, 500, 300}, {640, 480, 3840, 2160}, {720, 348, 333, 250},   {640, 200, 100, 75},
    {640, 480, 1, 1},     {640, 350, 7, 900},     {640, 480, 1920, 1080}, {720, 348, 2560, 1440},
};

// Integer scaling is nearest-pixel at the whole multiple of the width that fits: line y of the
// place shows page row y * page height / place height, column likewise.
TEST(Scale, IntegerIsTheNearestPageRowAndColumn) {
    for (const Size& c : kSizes) {
        const std::vector<uint8_t> page = randomPage(c.pw, c.ph, 7);
        Scaler s;
        s.layout(Scaling::kInteger, c.pw, c.ph, c.ow, c.oh);
        const Rect p = s.place();
        const Rect want = fitPage(c.pw, c.ph, c.ow, c.oh);
        ASSERT_TRUE(p.x == want.x && p.y == want.y && p.w == want.w && p.h == want.h);
        const Picture out = drawn(s, page, c.ow, c.oh);
        int wrong = 0;
        for (int y = 0; y < c.oh; ++y)
            for (int x = 0; x < c.ow; ++x) {
                const bool inside = x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
                const uint32_t wantPx =
                    inside ? kLut[page[size_t((y - p.y) * int64_t(c.ph) / p.h) * c.pw +
                                       size_t((x - p.x) * int64_t(c.pw) / p.w)]]
                           : 0xDEAD;
                wrong += out.at(x, y) != wantPx;
            }
        EXPECT_EQ(wrong, 0) << named(c.pw, c.ph, c.ow, c.oh);
    }
}

// At a whole multiple on both axes sharp is the same picture as integer.
TEST(Scale, SharpAtWholeMultiplesIsExact) {
    const std::vector<uint8_t> page = randomPage(640, 480, 3);
    for (const Size& c : {Size{640, 480, 640, 480}, Size{640, 480, 1280, 960},
                          Size{640, 480, 2560, 1920}, Size{640, 480, 1920, 1440}}) {
        Scaler sharp, integer;
        sharp.layout(Scaling::kSharp, c.pw, c.ph, c.ow, c.oh);
        integer.layout(Scaling::kInteger, c.pw, c.ph, c.ow, c.oh);
        EXPECT_EQ(drawn(sharp, page, c.ow, c.oh).px, drawn(integer, page, c.ow, c.oh).px)
            << named(c.pw, c.ph, c.ow, c.oh);
    }
}

// Page rows of black and white by turns, scaled up: each row is a run of lines of its own
// colour, the runs differ by one line at most, and between two runs at most two lines mix
// them. Columns likewise.
TEST(Scale, SharpRowsAreEvenAndEdgesNarrow) {
    for (const Size& c : kSizes) {
        if (c.ow < c.pw) continue;
        for (const bool across : {false, true}) {
            std::vector<uint8_t> page(size_t(c.pw) * c.ph);
            for (int y = 0; y < c.ph; ++y)
                for (int x = 0; x < c.pw; ++x)
                    page[size_t(y) * c.pw + x] = ((across ? x : y) & 1) * 15;
            Scaler s;
            s.layout(Scaling::kSharp, c.pw, c.ph, c.ow, c.oh);
            const Rect p = s.place();
            const Picture out = drawn(s, page, c.ow, c.oh);
            // Lines of one colour make a run; mixed lines between runs are counted.
            std::vector<int> runs;
            uint32_t last = 0xDEAD;
            int mixed = 0, widestMix = 0;
            for (int i = 0; i < (across ? p.w : p.h); ++i) {
                const uint32_t v =
                    across ? out.at(p.x + i, p.y + p.h / 2) : out.at(p.x + p.w / 2, p.y + i);
                if (v != 0 && v != 0xFFFFFF) {
                    ++mixed;
                    continue;
                }
                if (v == last && mixed == 0)
                    ++runs.back();
                else
                    runs.push_back(1);
                widestMix = std::max(widestMix, mixed);
                mixed = 0;
                last = v;
            }
            const std::string what = named(c.pw, c.ph, c.ow, c.oh) + (across ? " across" : " down");
            EXPECT_LE(widestMix, 2) << what;
            ASSERT_GT(runs.size(), 10u) << what;
            // The first and last rows meet the place's edge: only the inner runs are compared.
            const auto [low, high] = std::minmax_element(runs.begin() + 1, runs.end());
            EXPECT_LE(*high - *low, 1) << what;
        }
    }
}

// Smaller than the page, every page row and column still shows: one bright row (or column)
// on black, wherever it is, lights some output pixel, and a page of one colour stays that
// colour exactly.
TEST(Scale, SmallerThanThePageLosesNoRowOrColumn) {
    for (const Size& c : kSizes) {
        // (A pixel cannot show each of 640 columns in 8 bits a colour.)
        if ((c.ow >= c.pw && c.oh >= c.ph) || c.ow < 8) continue;
        Scaler s;
        s.layout(Scaling::kSharp, c.pw, c.ph, c.ow, c.oh);
        const Rect p = s.place();
        std::vector<uint8_t> page(size_t(c.pw) * c.ph, 9);
        const Picture flat = drawn(s, page, c.ow, c.oh);
        for (int y = p.y; y < p.y + p.h; ++y)
            for (int x = p.x; x < p.x + p.w; ++x)
                ASSERT_EQ(flat.at(x, y), kLut[9]) << x << "," << y;
        int lost = 0;
        for (const bool across : {false, true})
            for (int i = 0; i < (across ? c.pw : c.ph); i += 7) {
                std::fill(page.begin(), page.end(), 0);
                for (int j = 0; j < (across ? c.ph : c.pw); ++j)
                    page[across ? size_t(j) * c.pw + i : size_t(i) * c.pw + j] = 15;
                const Picture out = drawn(s, page, c.ow, c.oh);
                bool lit = false;
                for (int y = p.y; y < p.y + p.h && !lit; ++y)
                    for (int x = p.x; x < p.x + p.w && !lit; ++x) lit = out.at(x, y) != 0;
                lost += !lit;
            }
        EXPECT_EQ(lost, 0) << named(c.pw, c.ph, c.ow, c.oh);
    }
}

// Drawing only the lines that the changed rows reach gives the picture a whole drawing gives.
TEST(Scale, ChangedRowsRedrawTheWholePicture) {
    for (const Scaling scaling : {Scaling::kSharp, Scaling::kInteger})
        for (const Size& c : kSizes) {
            Scaler s;
            s.layout(scaling, c.pw, c.ph, c.ow, c.oh);
            std::vector<uint8_t> page = randomPage(c.pw, c.ph, 1);
            Picture out = drawn(s, page, c.ow, c.oh);
            std::mt19937 random(5);
            for (int change = 0; change < 6; ++change) {
                const int from = int(random() % unsigned(c.ph));
                const int to = std::min(c.ph, from + 1 + int(random() % 9));
                for (int y = from; y < to; ++y)
                    for (int x = 0; x < c.pw; ++x)
                        page[size_t(y) * c.pw + x] = uint8_t(random() % 16);
                s.draw(page.data(), kLut, s.linesOf(Span{from, to}), out.px.data(), size_t(c.ow));
            }
            EXPECT_EQ(out.px, drawn(s, page, c.ow, c.oh).px)
                << named(c.pw, c.ph, c.ow, c.oh)
                << (scaling == Scaling::kSharp ? " sharp" : " integer");
        }
}

}  // namespace
}  // namespace console::window
