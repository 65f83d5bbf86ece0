// What the console's front asks of the backend in use: the window (channel/) or the headless
// console (headless/). The front keeps what both share: the visible page, the text screen,
// the trace of tones and the program's lifetime.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/console/console.h"

namespace console::backend {

class Backend {
  public:
    virtual ~Backend() = default;
    // The visible page changed, or another buffer became the visible page (front().page).
    virtual void pageShown() = 0;
    virtual void pageChanged() = 0;
    // Back to text mode, or the text screen's content changed.
    virtual void textShown() = 0;
    virtual void textChanged() = 0;

    virtual bool keyWaiting() = 0;
    virtual Key readKey() = 0;
    virtual MouseState mouseState() = 0;
    virtual bool mousePresent() const = 0;
    virtual void takeMotion(int& dx, int& dy) = 0;
    virtual void waitEvent(int timeoutMs) = 0;

    virtual void toneOn(int frequencyHz) = 0;
    virtual void toneOff() = 0;
    virtual void delayMs(int ms) = 0;
    // Milliseconds that have passed in this session (virtual in a scripted run).
    virtual int64_t elapsedMs() = 0;

    virtual Capabilities capabilities() const = 0;
    virtual void runningChild(bool starting) = 0;
    virtual std::string activationToken(const std::string& appId) = 0;
    // Closes the window or lets go of the session's state; safe to call more than once.
    virtual void shutdown() = 0;
};

// Makes the backend that config::get().video names, once, at program start (beginProgram);
// the console owns it for the rest of the program.
void start();
// The backend start() made; a program that uses the console before it began is stopped.
Backend& current();
// Ends the backend (program end); the object stays until the process ends.
void shutdown();

// The program's name as given to beginProgram ("?" before it).
const std::string& programName();

// The backends by name: "headless" (headless/) and "window", the session's window as its
// programs see it (channel/client.cpp; the window itself is the host program's, in window/).
std::unique_ptr<Backend> makeHeadless();
std::unique_ptr<Backend> makeWindowClient();

}  // namespace console::backend
