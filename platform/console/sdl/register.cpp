// Linking the window library makes the window available to the console.
#include "platform/console/backend.h"

namespace {
const bool g_registered = [] {
    console::backend::registerWindowMaker(console::backend::makeSdl);
    return true;
}();
}  // namespace
