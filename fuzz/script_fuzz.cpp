// The headless script parser over any text: a script parses or names its first bad line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<console::script::Command> commands;
    std::string error;
    if (console::script::parse(text, commands, error)) {
        if (!error.empty()) std::abort();
        for (const console::script::Command& command : commands) {
            if (command.line < 1) std::abort();
            if (command.kind == console::script::Command::Kind::kWait && command.ms < 0)
                std::abort();
        }
    } else if (error.rfind("line ", 0) != 0) {
        std::abort();
    }
    return 0;
}
