/*
 * Places a page of colour indexes on an output and draws it there at another size. Scaler::layout
 * works out which page pixels each output column and line covers, and with what weights; linesOf
 * turns changed page rows into output lines, and draw paints such lines, scaling rows across first
 * and blending them down afterwards. layout has to run again when the page size, output size or
 * scaling changes, since the other two read its tables. Colours are mixed as four equal bytes, so
 * the channel order does not matter.
 */
#include "platform/console/window/scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace console::window {
namespace {

// Weights are fractions of kOne: fine enough for an output pixel that covers a whole page.
constexpr uint32_t kOne = 1u << 16;
// A first window takes its whole room once that is this much larger than its whole multiple.
constexpr double kTakesTheRoom = 1.25;

// a and b mixed byte by byte, `w` (0..256) parts of b in 256.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w) {
    // Two bytes share each multiplication. As v + w is 256, a product sum is at most 255 * 256 and
    // cannot carry into the neighbouring byte; w above 256 would break this. Bytes 200 and 100
    // with w = 64 give (200 * 192 + 100 * 64) >> 8 = 175.
    const uint32_t v = 256 - w;
    const uint32_t odd = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    const uint32_t even = (((a >> 8) & 0xFF00FFu) * v + ((b >> 8) & 0xFF00FFu) * w) & 0xFF00FF00u;
    return odd | even;
}

// The weight of an output pixel's second page pixel in 256ths.
inline uint32_t in256(uint32_t weight) {
    // Rounds to the nearest step: 32767 of 65536 becomes 128.
    return (weight * 256 + kOne / 2) / kOne;
}

}  // namespace

// Sharp scaling fits a 4:3 picture whatever the page's own proportions, and centres it. An output
// of 1920x1080 is wider than 4:3, so the height is filled: h = 1080, w = (8640 + 3) / 6 = 1440, x
// = 240. Any size of zero or less gives the default Rect.
Rect placeOf(Scaling scaling, int pageWidthPx, int pageHeightPx, int outWidthPx, int outHeightPx) {
    if (scaling == Scaling::kInteger)
        return fitPage(pageWidthPx, pageHeightPx, outWidthPx, outHeightPx);
    Rect r;
    if (pageWidthPx <= 0 || pageHeightPx <= 0 || outWidthPx <= 0 || outHeightPx <= 0) return r;
    const int64_t w = outWidthPx, h = outHeightPx;
    if (w * 3 >= h * 4) {
        r.h = outHeightPx;
        r.w = static_cast<int>(std::clamp<int64_t>((h * 8 + 3) / 6, 1, w));
    } else {
        r.w = outWidthPx;
        r.h = static_cast<int>(std::clamp<int64_t>((w * 6 + 4) / 8, 1, h));
    }
    r.x = (outWidthPx - r.w) / 2;
    r.y = (outHeightPx - r.h) / 2;
    return r;
}

double outputScale(double desktop, double dpi) {
    // The desktop's own scale wins over the measured density; 144 dpi without one gives 1.5.
    const double scale = desktop > 0 ? desktop : dpi > 0 ? dpi / 96 : 1;
    return std::clamp(scale, 1.0, 8.0);
}

Rect firstWindow(Scaling scaling, int pageWidthPx, double outputScale, int screenWidthPx,
                 int screenHeightPx) {
    pageWidthPx = std::clamp(pageWidthPx, 1, 4096);
    outputScale = std::clamp(outputScale, 1.0, 8.0);
    const double roomWidthPx = screenWidthPx * 0.9 / outputScale,
                 roomHeightPx = screenHeightPx * 0.9 / outputScale;
    // Stays 1 even when the page at 1x exceeds the room, as only the next multiple is tested.
    int whole = 1;
    while (whole < 64 && pageAtScale(pageWidthPx, whole + 1).w <= roomWidthPx &&
           pageAtScale(pageWidthPx, whole + 1).h <= roomHeightPx)
        ++whole;
    // Sharp scaling draws any size crisply: where the whole multiple leaves much of the room
    // (a laptop's screen: 1x, a fraction of it), the page takes the room.
    const double room = std::min(roomWidthPx / pageAtScale(pageWidthPx, 1).w,
                                 roomHeightPx / pageAtScale(pageWidthPx, 1).h);
    // With whole = 1, a room of 1.4 is taken as it is; with whole = 2, a room of 2.3 is below 2.5,
    // so the page stays at 2.
    const double fitted =
        scaling == Scaling::kSharp && room >= whole * kTakesTheRoom ? room : whole;
    // The room was divided by outputScale above; this goes back to screen pixels. Integer scaling
    // then needs a whole factor, and the 1e-9 keeps a product a hair below a whole number from
    // losing a full step.
    double times = fitted * outputScale;
    if (scaling == Scaling::kInteger) times = std::max(1.0, std::floor(times + 1e-9));
    Rect r;
    r.w = static_cast<int>(pageWidthPx * times + 1e-9);
    // A page too large even so shrinks to the largest 4:3 size on the screen. An unknown screen
    // size (0) skips this.
    if (screenWidthPx > 0 && screenHeightPx > 0 &&
        (r.w > screenWidthPx || r.w * 3 / 4 > screenHeightPx))
        r.w = std::min(screenWidthPx, screenHeightPx * 4 / 3);
    r.w = std::max(r.w, 1);
    r.h = std::max(r.w * 3 / 4, 1);
    r.x = (screenWidthPx - r.w) / 2;
    r.y = (screenHeightPx - r.h) / 2;
    return r;
}

// Builds, for each output pixel, its first page pixel, how many it covers, and where their weights
// start in the shared `weight` list. The weights of one output pixel add up to exactly kOne.
void Scaler::Taps::make(Scaling scaling, int page, int out) {
    first.assign(static_cast<size_t>(std::max(0, out)), 0);
    count.assign(first.size(), 1);
    start.assign(first.size(), 0);
    weight.clear();
    widest = 1;
    if (page <= 0 || out <= 0) return;
    for (int i = 0; i < out; ++i) {
        const size_t at = static_cast<size_t>(i);
        start[at] = static_cast<uint32_t>(weight.size());
        if (scaling == Scaling::kInteger) {
            first[at] = static_cast<int>(int64_t{i} * page / out);
            weight.push_back(kOne);
        } else {
            // The mean of the page that the output pixel covers.
            const int64_t a = int64_t{i} * page * kOne / out;
            const int64_t b = int64_t{i + 1} * page * kOne / out;
            // b is exclusive: without the - 1, an end exactly on a pixel border would take in the
            // next page pixel, past the page for the last output pixel.
            const int64_t from = a / kOne, to = (b - 1) / kOne;
            first[at] = static_cast<int>(from);
            count[at] = static_cast<int>(to - from + 1);
            uint32_t sum = 0;
            size_t largest = weight.size();
            for (int64_t j = from; j <= to; ++j) {
                const int64_t covered = std::min(b, (j + 1) * kOne) - std::max(a, j * kOne);
                weight.push_back(static_cast<uint32_t>(covered * kOne / (b - a)));
                sum += weight.back();
                if (weight.back() > weight[largest]) largest = weight.size() - 1;
            }
            // Truncation leaves the sum short, and the largest weight takes the rest. For 2 page
            // pixels on 3, the middle one gets 32768 and 32767, so the first becomes 32769.
            weight[largest] += kOne - sum;
        }
        widest = std::max(widest, count[at]);
    }
}

void Scaler::layout(Scaling scaling, int pageWidthPx, int pageHeightPx, int outWidthPx,
                    int outHeightPx) {
    place_ = placeOf(scaling, pageWidthPx, pageHeightPx, outWidthPx, outHeightPx);
    pageWidthPx_ = std::max(0, pageWidthPx);
    pageHeightPx_ = std::max(0, pageHeightPx);
    across_.make(scaling, pageWidthPx_, place_.w);
    down_.make(scaling, pageHeightPx_, place_.h);
    // The reverse of down_: the output lines each page row touches. Starting from {place_.h, 0}
    // lets min and max work, and leaves a row that no line uses empty.
    linesOfRow_.assign(static_cast<size_t>(pageHeightPx_), Span{place_.h, 0});
    for (int y = 0; y < place_.h; ++y) {
        const size_t at = static_cast<size_t>(y);
        for (int j = 0; j < down_.count[at]; ++j) {
            const uint32_t w = down_.weight[down_.start[at] + static_cast<uint32_t>(j)];
            if (w == 0) continue;
            Span& s = linesOfRow_[static_cast<size_t>(down_.first[at] + j)];
            s.from = std::min(s.from, y);
            s.to = std::max(s.to, y + 1);
        }
    }
    // Rows share slots by remainder, so the up to `widest` consecutive rows of one line never
    // overwrite each other.
    const size_t rings = static_cast<size_t>(down_.widest) + 1;
    ring_.assign(rings * static_cast<size_t>(place_.w), 0);
    ringRow_.assign(rings, -1);
}

Span Scaler::linesOf(Span rows) const {
    rows.from = std::max(rows.from, 0);
    rows.to = std::min(rows.to, pageHeightPx_);
    Span lines{place_.h, 0};
    for (int r = rows.from; r < rows.to; ++r) {
        lines.from = std::min(lines.from, linesOfRow_[static_cast<size_t>(r)].from);
        lines.to = std::max(lines.to, linesOfRow_[static_cast<size_t>(r)].to);
    }
    if (lines.empty()) return Span{};
    return Span{place_.y + lines.from, place_.y + lines.to};
}

void Scaler::scaleRow(const uint8_t* row, const uint32_t lut[16], uint32_t* line) const {
    const Taps& t = across_;
    const int w = place_.w;
    // With at most two page pixels under any output pixel, the second weight is enough: mix
    // derives the first from it.
    if (t.widest <= 2) {
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(x);
            const uint32_t a = lut[row[t.first[at]] & 15];
            line[x] = t.count[at] == 1 ? a
                                       : mix(a, lut[row[t.first[at] + 1] & 15],
                                             in256(t.weight[t.start[at] + 1]));
        }
        return;
    }
    for (int x = 0; x < w; ++x) {
        const size_t at = static_cast<size_t>(x);
        uint32_t sum[4] = {};
        for (int j = 0; j < t.count[at]; ++j) {
            const uint32_t c = lut[row[t.first[at] + j] & 15];
            const uint32_t weight = t.weight[t.start[at] + static_cast<uint32_t>(j)];
            // Cannot overflow: the weights add up to 65536, so a sum is at most 255 * 65536.
            for (int b = 0; b < 4; ++b) sum[b] += ((c >> (8 * b)) & 0xFF) * weight;
        }
        uint32_t out = 0;
        for (int b = 0; b < 4; ++b) out |= ((sum[b] + kOne / 2) / kOne) << (8 * b);
        line[x] = out;
    }
}

// Scales a row only when its slot holds another one, so enlarged lines showing the same row reuse
// it. The pointer holds until a row with the same remainder is asked for.
const uint32_t* Scaler::rowLine(const uint8_t* page, const uint32_t lut[16], int row) {
    const size_t slot = static_cast<size_t>(row) % ringRow_.size();
    uint32_t* line = ring_.data() + slot * static_cast<size_t>(place_.w);
    if (ringRow_[slot] != row) {
        scaleRow(page + static_cast<size_t>(row) * static_cast<size_t>(pageWidthPx_), lut, line);
        ringRow_[slot] = row;
    }
    return line;
}

// `lines` and `outTop` count output lines, `out` points at the start of line outTop, and `stride`
// is in pixels, not bytes. Only the page's place is written, so the borders are left to the
// caller.
void Scaler::draw(const uint8_t* page, const uint32_t lut[16], Span lines, uint32_t* out,
                  size_t stride, int outTop) {
    if (place_.w <= 0 || place_.h <= 0 || pageWidthPx_ <= 0 || pageHeightPx_ <= 0) return;
    // The page may have changed since the last lines were drawn: no row is kept from then.
    std::fill(ringRow_.begin(), ringRow_.end(), -1);
    const int from = std::max(std::max(lines.from, outTop) - place_.y, 0);
    const int to = std::min(lines.to - place_.y, place_.h);
    const Taps& t = down_;
    const size_t w = static_cast<size_t>(place_.w);
    std::vector<uint32_t> sum;
    for (int y = from; y < to; ++y) {
        const size_t at = static_cast<size_t>(y);
        uint32_t* line = out + static_cast<size_t>(place_.y + y - outTop) * stride + place_.x;
        const int top = t.first[at];
        // Tested first because a single-row line has no second weight for the next branch to read.
        if (t.count[at] == 1) {
            std::memcpy(line, rowLine(page, lut, top), w * 4);
        } else if (t.widest <= 2) {
            const uint32_t part = in256(t.weight[t.start[at] + 1]);
            const uint32_t* a = rowLine(page, lut, top);
            const uint32_t* b = rowLine(page, lut, top + 1);
            for (size_t x = 0; x < w; ++x) line[x] = mix(a[x], b[x], part);
        } else {
            // The same weighted mean as in scaleRow, now down the rows, with four sums per output
            // pixel.
            sum.assign(w * 4, 0);
            for (int j = 0; j < t.count[at]; ++j) {
                const uint32_t weight = t.weight[t.start[at] + static_cast<uint32_t>(j)];
                const uint32_t* a = rowLine(page, lut, top + j);
                for (size_t x = 0; x < w; ++x)
                    for (size_t b = 0; b < 4; ++b)
                        sum[x * 4 + b] += ((a[x] >> (8 * b)) & 0xFF) * weight;
            }
            for (size_t x = 0; x < w; ++x) {
                uint32_t c = 0;
                for (size_t b = 0; b < 4; ++b) c |= ((sum[x * 4 + b] + kOne / 2) / kOne) << (8 * b);
                line[x] = c;
            }
        }
    }
}

}  // namespace console::window
