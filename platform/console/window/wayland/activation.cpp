// Activation tokens for the programs the session starts beside the menu (xdg-activation): made
// from the window's surface and the serial of the user's last key or click on it, which is what
// a compositor asks for before it lets the new program take the focus (focus-stealing
// prevention). The answer is waited for on a queue of its own, so that nothing else of the
// window is handled meanwhile (what comes is kept for the host's next look), and for half a
// second at most: a compositor that does not answer costs the start no more.
#include <poll.h>

#include <cerrno>
#include <chrono>

#include "platform/console/window/wayland/state.h"
#include "platform/console/window/wayland/wlwindow.h"

namespace console::window {

using namespace wayland;

namespace {

constexpr int kTokenWaitMs = 500;

struct Answer {
    std::string token;
    bool done = false;
};

void tokenDone(void* data, xdg_activation_token_v1*, const char* token) {
    Answer& answer = *static_cast<Answer*>(data);
    answer.token = token != nullptr ? token : "";
    answer.done = true;
}
const xdg_activation_token_v1_listener kTokenListener = {tokenDone};

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Reads the connection until `answer` has come, the time is up or the connection has failed;
// only `queue`'s events are handled.
void await(Wl& wl, wl_event_queue* queue, const Answer& answer) {
    const int64_t until = nowMs() + kTokenWaitMs;
    const int fd = wl_display_get_fd(wl.display);
    while (!wl.lost) {
        if (wl_display_dispatch_queue_pending(wl.display, queue) < 0) return void(wl.lost = true);
        const int64_t left = until - nowMs();
        if (answer.done || left <= 0) return;
        const bool full = wl_display_flush(wl.display) < 0;
        if (full && errno != EAGAIN) return void(wl.lost = true);
        if (wl_display_prepare_read_queue(wl.display, queue) != 0) continue;
        pollfd p{fd, static_cast<short>(POLLIN | (full ? POLLOUT : 0)), 0};
        if (::poll(&p, 1, static_cast<int>(left)) > 0 && (p.revents & POLLIN) != 0) {
            if (wl_display_read_events(wl.display) < 0) wl.lost = true;
        } else {
            wl_display_cancel_read(wl.display);
            if ((p.revents & (POLLHUP | POLLERR)) != 0) wl.lost = true;
        }
    }
}

}  // namespace

std::string WlWindow::activationToken(const std::string& appId) {
    Wl& wl = *wl_;
    if (wl.surface == nullptr || wl.activation == nullptr || wl.lost) return "";
    wl_event_queue* queue = wl_display_create_queue(wl.display);
    if (queue == nullptr) return "";
    auto* activation = static_cast<xdg_activation_v1*>(wl_proxy_create_wrapper(wl.activation));
    if (activation == nullptr) {
        wl_event_queue_destroy(queue);
        return "";
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(activation), queue);
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(activation);
    wl_proxy_wrapper_destroy(activation);
    Answer answer;
    xdg_activation_token_v1_add_listener(token, &kTokenListener, &answer);
    // Without a key or click of the user's the compositor may hand out a token that lets the
    // program only ask for attention.
    if (wl.inputSerial != 0 && wl.seat != nullptr)
        xdg_activation_token_v1_set_serial(token, wl.inputSerial, wl.seat);
    xdg_activation_token_v1_set_surface(token, wl.surface);
    if (!appId.empty()) xdg_activation_token_v1_set_app_id(token, appId.c_str());
    xdg_activation_token_v1_commit(token);
    await(wl, queue, answer);
    xdg_activation_token_v1_destroy(token);
    wl_event_queue_destroy(queue);
    return answer.done ? answer.token : "";
}

}  // namespace console::window
