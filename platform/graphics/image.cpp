// Image blocks: getImage packs screen pixels into planes, putImage unpacks and combines them.
#include <algorithm>

#include "platform/graphics/state.h"

namespace graph {
namespace detail {
namespace {

constexpr int64_t kMaxSide = 65536;           // what the header's 16-bit words can hold
constexpr int64_t kMaxBlockBytes = 64 << 20;  // no picture comes near this

int planes() {
    return S.mode ? S.mode->planes : 0;
}

// The bytes of a block of w x h pixels, or 0 when there can be no such block.
int64_t blockBytes(int64_t w, int64_t h) {
    if (!S.mode || w > kMaxSide || h > kMaxSide) return 0;
    const int64_t bytes = h * planes() * ((w + 7) / 8) + 6;
    return bytes > kMaxBlockBytes ? 0 : bytes;
}

}  // namespace
}  // namespace detail

using namespace detail;

unsigned imageSize(int left, int top, int right, int bottom) {
    const int64_t w = std::abs(int64_t(right) - left) + 1, h = std::abs(int64_t(bottom) - top) + 1;
    return static_cast<unsigned>(blockBytes(w, h));
}

// The block's two trailing bytes are 0 (quirk image-trailing-bytes).
void getImage(int left, int top, int right, int bottom, std::vector<uint8_t>& block) {
    const int64_t l = S.view.left + std::min<int64_t>(left, right);
    const int64_t t = S.view.top + std::min<int64_t>(top, bottom);
    const int64_t w = std::abs(int64_t(right) - left) + 1, h = std::abs(int64_t(bottom) - top) + 1;
    const int64_t bytes = blockBytes(w, h);
    block.assign(bytes, 0);
    if (!bytes) return;
    block[0] = uint8_t((w - 1) & 0xFF);
    block[1] = uint8_t((w - 1) >> 8);
    block[2] = uint8_t((h - 1) & 0xFF);
    block[3] = uint8_t((h - 1) >> 8);
    const uint8_t* pixels = activePixels();
    const int P = planes(), sw = width(), sh = height();
    const int64_t B = (w + 7) / 8;
    // Only the part of the rectangle on the screen has pixels; the rest stays 0.
    const int64_t x0 = std::max<int64_t>(l, 0), x1 = std::min<int64_t>(l + w - 1, sw - 1);
    const int64_t y0 = std::max<int64_t>(t, 0), y1 = std::min<int64_t>(t + h - 1, sh - 1);
    for (int64_t y = y0; y <= y1; ++y) {
        uint8_t* row = block.data() + 4 + (y - t) * P * B;
        const uint8_t* src = pixels + y * sw;
        for (int64_t x = x0; x <= x1; ++x) {
            const int64_t i = x - l;
            const uint8_t bit = uint8_t(0x80 >> (i & 7)), c = src[x];
            for (int q = 0; q < P; ++q)  // plane rows from the highest plane down
                if (c & (1 << (P - 1 - q))) row[q * B + (i >> 3)] |= bit;
        }
    }
}

void putImage(int x, int y, const uint8_t* block, size_t bytes, int op) {
    uint8_t* pixels = activePixels();
    if (!pixels || !block || bytes < 4) return;
    if (op < kCopyPut || op > kNotPut) {
        S.result = grError;
        return;
    }
    const int64_t w = (block[0] | block[1] << 8) + 1, h = (block[2] | block[3] << 8) + 1;
    const int P = planes(), sw = width();
    const int64_t B = (w + 7) / 8, rowBytes = P * B;
    const int64_t rows = std::min<int64_t>(h, int64_t(bytes - 4) / rowBytes);
    const int64_t l = S.view.left + int64_t(x), t = S.view.top + int64_t(y);
    const Rect clip = clipBox();
    const int64_t x0 = std::max(l, clip.left), x1 = std::min(l + w - 1, clip.right);
    const int64_t y0 = std::max(t, clip.top), y1 = std::min(t + rows - 1, clip.bottom);
    const uint8_t invert = uint8_t(maxColour());
    for (int64_t sy = y0; sy <= y1; ++sy) {
        const uint8_t* row = block + 4 + (sy - t) * rowBytes;
        uint8_t* dst = pixels + sy * sw;
        for (int64_t sx = x0; sx <= x1; ++sx) {
            const int64_t i = sx - l;
            const int shift = 7 - int(i & 7);
            uint8_t c = 0;
            for (int q = 0; q < P; ++q)
                c = uint8_t(c << 1 | ((row[q * B + (i >> 3)] >> shift) & 1));
            uint8_t& d = dst[sx];
            switch (op) {
                case kCopyPut:
                    d = c;
                    break;
                case kXorPut:
                    d ^= c;
                    break;
                case kOrPut:
                    d |= c;
                    break;
                case kAndPut:
                    d &= c;
                    break;
                default:
                    d = c ^ invert;
                    break;
            }
        }
    }
    changed();
}

}  // namespace graph
