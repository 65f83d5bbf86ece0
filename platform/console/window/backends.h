// The session's window on the display system the settings name (config.h: ZB_WINDOW): each
// one is tried in turn, and the first that connects is the session's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/console/window/presenter.h"

namespace console::window {

// A presenter connected to the first of `systems` ("wayland", "x11") that answers; null with
// `error` (why each one failed) when none does.
std::unique_ptr<Presenter> connectWindow(const std::vector<std::string>& systems,
                                         std::string& error);

}  // namespace console::window
