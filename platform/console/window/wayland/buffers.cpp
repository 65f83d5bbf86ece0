// The window's pictures: shared-memory buffers (memfd) of the surface's size in output pixels,
// the page drawn into them by the shared scaler (scale.h), centred on black. Each buffer remembers
// the page it holds, so that only the rows that differ from it are drawn and sent again; two
// buffers at the most, one with the compositor and one to draw into (a compositor that holds a
// picture until the next one comes needs both; one that copies it at once, only the first).
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/console/window/wayland/state.h"

namespace console::window::wayland {
namespace {

constexpr size_t kMaxBuffers = 2;
// The second buffer is wanted only while pictures come faster than the compositor gives them
// back (a held key, a drag): one unused for this long is let go, as a window as large as the
// screen holds tens of megabytes in each.
constexpr int64_t kSpareKeptUs = 2'000'000;
constexpr int kMaxSidePx = 16384;
// The unused byte of XRGB is set: a compositor that copies it into an output with alpha (or a
// screenshot) must not see the picture as transparent.
constexpr uint32_t kOpaque = 0xFF000000;

void destroy(Buffer& b) {
    if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
    if (b.pixels != nullptr) ::munmap(b.pixels, b.bytes);
    b.buffer = nullptr;
    b.pixels = nullptr;
}

void forget(Wl& wl, Buffer* b) {
    destroy(*b);
    wl.buffers.erase(std::remove_if(wl.buffers.begin(), wl.buffers.end(),
                                    [&](const std::unique_ptr<Buffer>& p) { return p.get() == b; }),
                     wl.buffers.end());
}

void released(void* data, wl_buffer*) {
    auto* b = static_cast<Buffer*>(data);
    Wl& wl = *b->wl;
    b->busy = false;
    if (b->stale) forget(wl, b);
    present(wl);
}
const wl_buffer_listener kBufferListener = {released};

void frameDone(void* data, wl_callback* callback, uint32_t) {
    Wl& wl = *static_cast<Wl*>(data);
    wl_callback_destroy(callback);
    wl.frameDone = nullptr;
    wl.replaced = false;
    present(wl);
}
const wl_callback_listener kFrameListener = {frameDone};

Buffer* make(Wl& wl, int width, int height) {
    auto b = std::make_unique<Buffer>();
    b->wl = &wl;
    b->widthPx = width;
    b->heightPx = height;
    b->bytes = static_cast<size_t>(width) * height * 4;
    const int fd = ::memfd_create("zenobar-window", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    if (::ftruncate(fd, static_cast<off_t>(b->bytes)) != 0) {
        ::close(fd);
        return nullptr;
    }
    void* memory = ::mmap(nullptr, b->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    b->pixels = static_cast<uint32_t*>(memory);
    wl_shm_pool* pool = wl_shm_create_pool(wl.shm, fd, static_cast<int32_t>(b->bytes));
    b->buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    ::close(fd);
    wl_buffer_add_listener(b->buffer, &kBufferListener, b.get());
    wl.buffers.push_back(std::move(b));
    return wl.buffers.back().get();
}

bool samePicture(const View& a, const View& b) {
    return a.widthPx == b.widthPx && a.heightPx == b.heightPx &&
           std::memcmp(a.palette, b.palette, sizeof a.palette) == 0;
}

}  // namespace

double bufferScale(const Wl& wl) {
    if (wl.viewport != nullptr && wl.scale120 > 0) return wl.scale120 / 120.0;
    int scale = 0;
    for (const Output& out : wl.outputs)
        if (std::find(wl.entered.begin(), wl.entered.end(), out.output) != wl.entered.end())
            scale = std::max(scale, out.scale);
    // Before the surface is on an output it is shown as the first output would show it.
    if (scale == 0) scale = wl.outputs.empty() ? 1 : wl.outputs.front().scale;
    return scale;
}

void present(Wl& wl) {
    const View& v = wl.wanted;
    // The compositor shows the newest picture it has when it repaints: a picture that comes
    // before the last one was shown replaces it at once, rather than waiting for the frame
    // callback and then for the repaint after it (a whole frame late: a key pressed just after
    // the clock changed). One replacement a frame, so that a program drawing faster than the
    // screen shows is drawn at most twice a frame.
    if (wl.surface == nullptr || !wl.configured || wl.replaced || !wl.dirty || v.widthPx <= 0 ||
        v.heightPx <= 0 || wl.lost)
        return;
    const double scale = bufferScale(wl);
    const bool fractional = wl.viewport != nullptr && wl.scale120 > 0;
    // A whole scale needs a buffer of whole multiples of it.
    const auto side = [&](int units) {
        if (fractional)
            return std::clamp(static_cast<int>(std::lround(units * scale)), 1, kMaxSidePx);
        const int whole = static_cast<int>(scale);
        return std::clamp(units, 1, kMaxSidePx / whole) * whole;
    };
    const int width = side(wl.width), height = side(wl.height);
    // Buffers of another size are let go (when the compositor has done with them).
    Buffer* b = nullptr;
    for (size_t n = wl.buffers.size(); n-- > 0;) {
        Buffer& o = *wl.buffers[n];
        if (o.widthPx != width || o.heightPx != height) {
            if (o.busy)
                o.stale = true;
            else
                forget(wl, &o);
        } else if (!o.busy && b == nullptr) {
            b = &o;
        }
    }
    if (b == nullptr) {
        size_t live = 0;
        for (const auto& o : wl.buffers) live += !o->stale;
        if (live >= kMaxBuffers) return;  // the compositor gives one back soon
        b = make(wl, width, height);
        if (b == nullptr) return;  // no memory for a window this large: nothing shown
    }
    const int64_t now = nowUs();
    b->usedUs = now;
    for (size_t n = wl.buffers.size(); n-- > 0;) {
        Buffer& o = *wl.buffers[n];
        if (&o != b && !o.busy && now - o.usedUs > kSpareKeptUs) forget(wl, &o);
    }
    const std::array<int, 4> layout = {v.widthPx, v.heightPx, width, height};
    if (layout != wl.layoutOf) {
        wl.scaler.layout(wl.scaling, v.widthPx, v.heightPx, width, height);
        wl.layoutOf = layout;
    }
    uint32_t lut[16];
    for (int i = 0; i < 16; ++i)
        lut[i] = kOpaque | (uint32_t{v.palette[i].r} << 16) | (uint32_t{v.palette[i].g} << 8) |
                 v.palette[i].b;
    // The buffer lines of the page rows that differ between `v` and `page` (all of them when
    // `page` is another picture), in runs.
    const size_t w = static_cast<size_t>(v.widthPx);
    const auto differing = [&](const View& page, bool all) {
        std::vector<Span> runs;
        for (int row = 0; row < v.heightPx; ++row) {
            if (!all &&
                std::memcmp(v.pixels.data() + row * w, page.pixels.data() + row * w, w) == 0)
                continue;
            const Span lines = wl.scaler.linesOf(Span{row, row + 1});
            if (lines.empty()) continue;
            if (!runs.empty() && lines.from <= runs.back().to)
                runs.back().to = std::max(runs.back().to, lines.to);
            else
                runs.push_back(lines);
        }
        return runs;
    };
    // What the compositor is told has changed is what differs from the picture it shows; what
    // is drawn is what differs from the picture this buffer held.
    const std::array<int, 4> frame = {width, height, wl.width, wl.height};
    const bool wholeDamage = frame != wl.committedFrame || !samePicture(wl.committed, v);
    const std::vector<Span> damage = differing(wl.committed, wholeDamage);
    if (damage.empty() && !wl.mustCommit) {
        wl.dirty = false;  // the compositor shows this picture already
        wl.wantedUs = 0;
        return;
    }
    const int64_t drawUs = wl.frameTimes != nullptr ? nowUs() : 0;
    const bool whole = !samePicture(b->page, v);
    if (whole) std::fill(b->pixels, b->pixels + b->bytes / 4, kOpaque);
    for (const Span& run : differing(b->page, whole))
        wl.scaler.draw(v.pixels.data(), lut, run, b->pixels, static_cast<size_t>(width));
    b->page = v;
    wl_surface_attach(wl.surface, b->buffer, 0, 0);
    if (wholeDamage || wl.mustCommit)
        wl_surface_damage_buffer(wl.surface, 0, 0, width, height);
    else
        for (const Span& run : damage)
            wl_surface_damage_buffer(wl.surface, 0, run.from, width, run.to - run.from);
    wl.committed = v;
    wl.committedFrame = frame;
    wl.mustCommit = false;
    if (fractional)
        wp_viewport_set_destination(wl.viewport, wl.width, wl.height);
    else
        wl_surface_set_buffer_scale(wl.surface, static_cast<int32_t>(scale));
    // The callback asked for with the picture replaced comes when this one is shown.
    if (wl.frameDone == nullptr) {
        wl.frameDone = wl_surface_frame(wl.surface);
        wl_callback_add_listener(wl.frameDone, &kFrameListener, &wl);
    } else {
        wl.replaced = true;
    }
    timeCommit(wl, drawUs);
    wl_surface_commit(wl.surface);
    b->busy = true;
    wl.shown = true;
    wl.dirty = false;
    const Rect& drawn = wl.scaler.place();
    wl.place = Rect{static_cast<int>(drawn.x / scale), static_cast<int>(drawn.y / scale),
                    static_cast<int>(drawn.w / scale), static_cast<int>(drawn.h / scale)};
}

void freeBuffers(Wl& wl) {
    for (auto& b : wl.buffers) destroy(*b);
    wl.buffers.clear();
    wl.layoutOf = {};
}

}  // namespace console::window::wayland
