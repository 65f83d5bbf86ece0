/*
 * Turns an ordered list of display system names into one connected window: each name is looked up
 * in a fixed table, a fresh presenter is made and tried, and the first to connect goes to the
 * caller, who owns it.
 */
#include "platform/console/window/backends.h"

#include "platform/console/window/wayland/wlwindow.h"
#include "platform/console/window/xwindow.h"

namespace console::window {
namespace {

template <class T>
std::unique_ptr<Presenter> make() {
    return std::make_unique<T>();
}

struct Backend {
    const char* name;
    std::unique_ptr<Presenter> (*make)();
};
constexpr Backend kBackends[] = {
    {"wayland", make<WlWindow>},
    {"x11", make<XWindow>},
};

}  // namespace

std::unique_ptr<Presenter> connectWindow(const std::vector<std::string>& systems,
                                         std::string& error) {
    error.clear();
    for (const std::string& system : systems)
        for (const Backend& b : kBackends) {
            if (system != b.name) continue;
            std::unique_ptr<Presenter> p = b.make();
            std::string why;
            if (p->connect(why)) {
                // Reasons left by systems tried earlier are dropped, so success comes with an
                // empty error.
                error.clear();
                return p;
            }
            error += (error.empty() ? "" : "; ") + why;
        }
    // Still empty when the list was empty or held only names the table lacks, which are skipped
    // silently.
    if (error.empty()) error = "no display (DISPLAY or WAYLAND_DISPLAY) to open a window on";
    return nullptr;
}

}  // namespace console::window
