// The headless console: no window and no sound. With ZB_SCRIPT it is driven by the script
// (see script.h) on a virtual clock shared by all programs of the session; without one, time
// is real and no keys or mouse come from the console (a text program reads the terminal)
// (quirk headless-terminal).
//
// Script timing. Input commands (key, mouse, down, up) are handed to the program one at a
// time, each when the program next waits for input (waitEvent or readKey), so that every
// command meets a program that has dealt with the one before; a `snap` is taken at that same
// moment, after what came before it was handled. `wait MS` lets MS milliseconds of virtual
// time pass before the next command; the program's waits and its speaker delays both count
// towards it (a delay is time in which the program is busy, so it never takes a command)
// (quirk script-timing). A program that waits for input when the script has nothing left is powered
// off (quirk script-end-powers-off).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/console/backend.h"
#include "platform/console/config.h"
#include "platform/console/front.h"
#include "platform/console/headless/script.h"
#include "platform/console/headless/state.h"
#include "platform/console/session.h"

namespace console::backend {
namespace {

using headless::SharedState;
using script::Command;

// More input polls than this without one wait means the program spins instead of waiting,
// which a scripted run (whose time passes only in waits) can never get out of.
constexpr int kBusyPolls = 1000000;
// Unscripted waits sleep for real, but never long: the program's poll wants to come back.
constexpr int kLongestSleepMs = 100;

class Headless final : public Backend {
  public:
    Headless() {
        const std::string& path = config::get().script;
        if (path.empty()) return;
        scripted_ = true;
        loadScript(path);
    }

    void pageShown() override {}
    void pageChanged() override {}
    void textShown() override {}
    void textChanged() override {}

    bool keyWaiting() override {
        countPoll();
        return state_ != nullptr && state_->keyCount > 0;
    }

    Key readKey() override {
        polls_ = 0;
        if (!scripted_) powerOff("no keyboard: the headless console reads keys from ZB_SCRIPT");
        while (state_->keyCount == 0) step(-1);
        const Key key = state_->keys[0];
        for (uint32_t i = 1; i < state_->keyCount; ++i) state_->keys[i - 1] = state_->keys[i];
        --state_->keyCount;
        return key;
    }

    MouseState mouseState() override {
        countPoll();
        if (!scripted_) return {};
        return MouseState{true, state_->buttons};
    }

    bool mousePresent() const override { return scripted_; }

    void takeMotion(int& dx, int& dy) override {
        countPoll();
        dx = dy = 0;
        if (!scripted_) return;
        dx = state_->motionDx;
        dy = state_->motionDy;
        state_->motionDx = state_->motionDy = 0;
    }

    void waitEvent(int timeoutMs) override {
        // A wait of no time is one more poll: a program that only ever waits 0 ms spins, and
        // in a scripted run would never let a `wait` of the script end (quirk zero-wait-polls).
        if (timeoutMs > 0)
            polls_ = 0;
        else
            countPoll();
        // Virtual time passes in steps of at most one 10 ms tick, so a script sees the same
        // program whether it asks to sleep for a tick or until its next clock second
        // (quirk virtual-time-steps).
        if (scripted_) return step(std::clamp(timeoutMs, 0, kTickMs));
        sleepMs(std::min(timeoutMs, kLongestSleepMs));
    }

    void toneOn(int) override {}
    void toneOff() override {}

    void delayMs(int ms) override {
        if (!scripted_) return sleepMs(ms);
        state_->elapsedMs += ms;
        state_->waitLeftMs = std::max<int64_t>(0, state_->waitLeftMs - ms);
    }

    int64_t elapsedMs() override {
        if (scripted_) return state_->elapsedMs;
        return session::wallNowMs() - session::startWallMs();
    }

    Capabilities capabilities() const override { return Capabilities{scripted_, scripted_, false}; }
    // A child program takes the text screen over and hands it back when it ends.
    void runningChild(bool starting) override {
        if (!scripted_) return;
        if (starting)
            keepText();
        else
            takeText();
    }

    // No window, so nothing for a compositor to know the user's input by.
    std::string activationToken(const std::string&) override { return ""; }

    void shutdown() override {
        if (!scripted_) return;
        keepText();
        headless::releaseState(state_, session::createdHere());
        state_ = nullptr;
        scripted_ = false;
    }

  private:
    void loadScript(const std::string& path) {
        char* full = ::realpath(path.c_str(), nullptr);
        std::ifstream in(full != nullptr ? full : path);
        const std::string fullPath = full != nullptr ? full : path;
        std::free(full);
        if (!in) powerOff("cannot read the script " + path);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!script::parse(text.str(), commands_, error)) powerOff(path + ", " + error);
        const size_t slash = fullPath.rfind('/');
        folder_ = slash == std::string::npos ? "." : fullPath.substr(0, slash);
        state_ = headless::mapState(fullPath, error);
        if (state_ == nullptr) powerOff("cannot keep the script's state: " + error);
        takeText();
    }

    // The machine has one text screen: what the programs before this one wrote stays on it
    // (quirk one-text-screen).
    void keepText() {
        const TextScreen& text = front::display().text;
        std::copy(text.cells().begin(), text.cells().end(), state_->textCells);
        state_->textColumn = text.cursorColumn();
        state_->textRow = text.cursorRow();
        state_->textKept = 1;
    }
    void takeText() {
        if (state_->textKept)
            front::display().text.restore(state_->textCells, state_->textColumn, state_->textRow);
    }

    static constexpr int kTickMs = 10;

    void countPoll() {
        if (scripted_ && ++polls_ > kBusyPolls)
            powerOff("input polled " + std::to_string(kBusyPolls) +
                     " times without waiting for it");
    }

    static void sleepMs(int ms) {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

    // Lets virtual time pass, up to `budgetMs` (unbounded when negative), through the waits
    // of the script, and hands over at most one input command. Snapshots on the way are taken.
    void step(int64_t budgetMs) {
        for (;;) {
            if (state_->waitLeftMs > 0) {
                if (budgetMs >= 0 && budgetMs < state_->waitLeftMs) {
                    state_->elapsedMs += budgetMs;
                    state_->waitLeftMs -= budgetMs;
                    return;
                }
                state_->elapsedMs += state_->waitLeftMs;
                if (budgetMs >= 0) budgetMs -= state_->waitLeftMs;
                state_->waitLeftMs = 0;
            }
            if (state_->next >= commands_.size())
                powerOff("the script has ended while the program waits for input");
            const Command& c = commands_[state_->next++];
            switch (c.kind) {
                case Command::Kind::kWait:
                    state_->waitLeftMs = c.ms;
                    continue;
                case Command::Kind::kSnap:
                    front::snap(c.file[0] == '/' ? c.file : folder_ + "/" + c.file, c.file);
                    continue;
                case Command::Kind::kKey:
                    // A full keyboard buffer takes no more keys, as the BIOS's
                    // (quirk keyboard-buffer-full).
                    if (state_->keyCount < SharedState::kKeyCapacity)
                        state_->keys[state_->keyCount++] = c.key;
                    return;
                case Command::Kind::kMouse:
                    state_->motionDx += c.dx;
                    state_->motionDy += c.dy;
                    return;
                case Command::Kind::kButton:
                    state_->buttons =
                        c.down ? state_->buttons | c.button : state_->buttons & ~c.button;
                    return;
            }
        }
    }

    bool scripted_ = false;
    std::vector<Command> commands_;
    std::string folder_;
    SharedState* state_ = nullptr;
    int polls_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeHeadless() {
    return std::make_unique<Headless>();
}

}  // namespace console::backend
