// Text-only console until the window and headless backends are in: text goes to standard
// output, tones to the trace; anything that needs a screen or keys ends the program loudly.
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/console/backend.h"
#include "platform/console/console.h"

namespace console {
namespace {
int64_t g_elapsed_ms = 0;
}

namespace backend {
void shutdown() {}
int64_t virtualElapsedMs() { return g_elapsed_ms; }
}  // namespace backend

void openScreen(const Screen&) { powerOff("graphics console not built yet"); }
void screenChanged() {}
void closeScreen() {}
bool screenOpen() { return false; }
bool keyWaiting() { return false; }
Key readKey() { powerOff("console keyboard not built yet"); }
MouseState mouseState() { return {}; }
void takeMotion(int& dx, int& dy) { dx = dy = 0; }
void waitEvent(int timeout_ms) { delayMs(timeout_ms); }
void writeText(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
void toneOn(int frequency_hz) { trace("tone " + std::to_string(frequency_hz)); }
void toneOff() { trace("tone off"); }
void delayMs(int ms) {
    if (ms <= 0) return;
    g_elapsed_ms += ms;
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
bool scripted() { return false; }
bool ownsKeyboard() { return false; }

}  // namespace console
