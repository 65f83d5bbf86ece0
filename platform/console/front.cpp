// The console's front: the public functions, the state that both backends share, and the trace
// of tones. Everything host-specific goes to the backend in use.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/console/backend.h"
#include "platform/console/config.h"
#include "platform/console/console.h"
#include "platform/console/front.h"
#include "platform/console/snapshot.h"

namespace console {
namespace front {

Display& display() {
    static Display d;
    return d;
}

Screen visiblePage(bool cursor) {
    const Display& d = display();
    if (d.graphics) return d.page;
    static std::vector<uint8_t> pixels;
    d.text.render(pixels, cursor);
    return Screen{pixels.data(), TextScreen::kWidthPx, TextScreen::kHeightPx, 16};
}

bool snap(const std::string& path, const std::string& name) {
    std::string error;
    if (!writeSnapshot(path, visiblePage(false), error)) {
        std::fprintf(stderr, "snapshot not written: %s\n", error.c_str());
        return false;
    }
    trace("snap " + name);
    return true;
}

}  // namespace front

namespace {
int g_toneHz = 0;
int64_t g_toneStartMs = 0;

// One trace line per tone, written when it ends: "tone HZ MS" (quirk trace-lines).
void finishTone() {
    if (g_toneHz == 0) return;
    trace("tone " + std::to_string(g_toneHz) + " " + std::to_string(clockMs() - g_toneStartMs));
    g_toneHz = 0;
}
}  // namespace

void openScreen(const Screen& screen) {
    front::Display& d = front::display();
    if (!d.graphics) d.text.clear();  // the mode change to graphics takes the text away
    d.page = screen;
    d.graphics = true;
    backend::current().pageShown();
}

void screenChanged() {
    if (front::display().graphics) backend::current().pageChanged();
}

void closeScreen() {
    front::Display& d = front::display();
    if (!d.graphics) return;
    d.graphics = false;
    d.page = Screen{};
    d.text.clear();  // as the mode change to text does
    backend::current().textShown();
}

bool screenOpen() {
    return front::display().graphics;
}

void screenSize(int& widthPx, int& heightPx) {
    const front::Display& d = front::display();
    widthPx = d.graphics ? d.page.widthPx : TextScreen::kWidthPx;
    heightPx = d.graphics ? d.page.heightPx : TextScreen::kHeightPx;
}

// A stop signal powers the program off the next time it looks for input.
void stopCheck() {
    if (stopRequested()) powerOff("stopped by a signal");
}

bool keyWaiting() {
    stopCheck();
    return backend::current().keyWaiting();
}
Key readKey() {
    stopCheck();
    return backend::current().readKey();
}
MouseState mouseState() {
    stopCheck();
    return backend::current().mouseState();
}
bool mousePresent() {
    return backend::current().mousePresent();
}
void takeMotion(int& dx, int& dy) {
    backend::current().takeMotion(dx, dy);
}
void waitEvent(int timeoutMs) {
    stopCheck();
    backend::current().waitEvent(timeoutMs);
}

void writeText(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    front::display().text.write(text);
    if (!front::display().graphics) backend::current().textChanged();
}

void clearText() {
    front::display().text.clear();
    if (!front::display().graphics) backend::current().textChanged();
}

void toneOn(int frequencyHz) {
    if (frequencyHz <= 0) return toneOff();
    finishTone();
    g_toneHz = frequencyHz;
    g_toneStartMs = clockMs();
    backend::current().toneOn(frequencyHz);
}

void toneOff() {
    finishTone();
    backend::current().toneOff();
}

void delayMs(int ms) {
    if (ms > 0) backend::current().delayMs(ms);
}

Capabilities capabilities() {
    return backend::current().capabilities();
}
void runningChild(bool starting) {
    backend::current().runningChild(starting);
}
std::string activationToken(const std::string& appId) {
    return backend::current().activationToken(appId);
}

namespace backend {
namespace {
std::unique_ptr<Backend> g_backend;
bool g_shut = false;

struct Maker {
    const char* name;
    std::unique_ptr<Backend> (*make)();
};
constexpr Maker kBackends[] = {{"window", makeWindowClient}, {"headless", makeHeadless}};
}  // namespace

void start() {
    if (g_backend != nullptr) return;  // a program begins once (tests begin again in-process)
    const std::string& name = config::get().video;
    for (const Maker& m : kBackends)
        if (name == m.name) g_backend = m.make();
    if (g_backend == nullptr) g_backend = makeHeadless();  // config knows no other names
}

Backend& current() {
    if (g_backend == nullptr) {
        std::fprintf(stderr, "%s: the console is used before the program began\n",
                     programName().c_str());
        std::abort();
    }
    return *g_backend;
}

void shutdown() {
    finishTone();
    if (g_backend != nullptr && !g_shut) {
        g_shut = true;
        g_backend->toneOff();
        g_backend->shutdown();
    }
}

}  // namespace backend
}  // namespace console
