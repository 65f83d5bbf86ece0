// A measurement for finding where the time between a key and its picture goes: with
// ZB_FRAME_TIMES set and a compositor that offers wp_presentation, a line for each picture sent
// to it, in microseconds of the monotonic clock:
//   key K wanted W draw D commit C presented P refresh R
// K the first key pressed since the picture before (0: none), W when the host first asked for a
// picture since the one before (it may wait for the compositor), D when it began to be drawn, C
// when it went to the compositor, P when the compositor says it reached the screen
// (wp_presentation; -1 when it was never shown), R the output's refresh period (0: unknown).
#include <time.h>

#include <cstdio>

#include "platform/console/config.h"
#include "platform/console/window/wayland/state.h"

namespace console::window::wayland {
namespace {

int64_t usOf(clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

struct Pending {
    Wl* wl;
    int64_t keyUs, wantedUs, drawUs, commitUs;
};

void write(const Pending& p, int64_t presentedUs, uint32_t refreshNs) {
    std::fprintf(p.wl->frameTimes,
                 "key %lld wanted %lld draw %lld commit %lld presented %lld refresh %u\n",
                 static_cast<long long>(p.keyUs), static_cast<long long>(p.wantedUs),
                 static_cast<long long>(p.drawUs), static_cast<long long>(p.commitUs),
                 static_cast<long long>(presentedUs), refreshNs / 1000);
    std::fflush(p.wl->frameTimes);
}

void syncOutput(void*, struct wp_presentation_feedback*, wl_output*) {}
void presented(void* data, struct wp_presentation_feedback* feedback, uint32_t secHi,
               uint32_t secLo, uint32_t nsec, uint32_t refreshNs, uint32_t, uint32_t, uint32_t) {
    auto* p = static_cast<Pending*>(data);
    // The compositor's clock, read as the monotonic clock.
    const int64_t at =
        static_cast<int64_t>((uint64_t{secHi} << 32) | secLo) * 1000000 + nsec / 1000;
    const clockid_t clock = p->wl->presentationClock;
    write(*p, at - usOf(clock) + usOf(CLOCK_MONOTONIC), refreshNs);
    wp_presentation_feedback_destroy(feedback);
    delete p;
}
void discarded(void* data, struct wp_presentation_feedback* feedback) {
    auto* p = static_cast<Pending*>(data);
    write(*p, -1, 0);
    wp_presentation_feedback_destroy(feedback);
    delete p;
}
const wp_presentation_feedback_listener kFeedbackListener = {syncOutput, presented, discarded};

void clockId(void* data, wp_presentation*, uint32_t clock) {
    static_cast<Wl*>(data)->presentationClock = static_cast<clockid_t>(clock);
}
const wp_presentation_listener kPresentationListener = {clockId};

}  // namespace

int64_t nowUs() {
    return usOf(CLOCK_MONOTONIC);
}

void bindPresentation(Wl& wl, uint32_t name) {
    const std::string& path = config::get().frameTimes;
    if (path.empty() || wl.frameTimes != nullptr) return;
    wl.frameTimes = std::fopen(path.c_str(), "a");
    if (wl.frameTimes == nullptr) return;
    wl.presentation = static_cast<wp_presentation*>(
        wl_registry_bind(wl.registry, name, &wp_presentation_interface, 1));
    wp_presentation_add_listener(wl.presentation, &kPresentationListener, &wl);
}

void keyPressed(Wl& wl) {
    if (wl.frameTimes != nullptr && wl.keyUs == 0) wl.keyUs = nowUs();
}

void pictureWanted(Wl& wl) {
    if (wl.frameTimes != nullptr && wl.wantedUs == 0) wl.wantedUs = nowUs();
}

void timeCommit(Wl& wl, int64_t drawUs) {
    if (wl.presentation == nullptr) return;
    auto* p = new Pending{&wl, wl.keyUs, wl.wantedUs != 0 ? wl.wantedUs : drawUs, drawUs, nowUs()};
    wl.keyUs = wl.wantedUs = 0;
    struct wp_presentation_feedback* feedback =
        wp_presentation_feedback(wl.presentation, wl.surface);
    wp_presentation_feedback_add_listener(feedback, &kFeedbackListener, p);
}

void unbindPresentation(Wl& wl) {
    if (wl.presentation != nullptr) wp_presentation_destroy(wl.presentation);
    if (wl.frameTimes != nullptr) std::fclose(wl.frameTimes);
    wl.presentation = nullptr;
    wl.frameTimes = nullptr;
}

}  // namespace console::window::wayland
