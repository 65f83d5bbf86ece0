// Any bytes as a desktop entry, through everything zbapps makes of it: reading never crashes;
// a command line it writes fits the shell's line, holds no percent sign and balanced quotes;
// labels are three lines of at most ten printable ASCII characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop/desktop.h"
#include "tools/zbapps/zbapps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    desktop::Entry entry;
    std::string problem;
    if (desktop::readEntryText(text, {"KDE"}, entry, problem) != desktop::Verdict::kShown) return 0;
    for (const std::string& line : zbapps::wrapLabel(desktop::toAscii(entry.name))) {
        if (line.size() > 10) __builtin_trap();
        for (char c : line)
            if (c < 32 || c > 126) __builtin_trap();
    }
    std::vector<std::string> argv;
    if (!desktop::execArguments(entry, argv, problem)) return 0;
    std::string line;
    if (!zbapps::commandLine(argv, line, problem)) return 0;
    size_t quotes = 0;
    for (char c : line) quotes += c == '"';
    if (line.size() > zbapps::kLongestCommand || line.find('%') != std::string::npos ||
        quotes % 2 != 0)
        __builtin_trap();
    return 0;
}
