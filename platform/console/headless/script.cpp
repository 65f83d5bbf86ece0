#include "platform/console/headless/script.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/console/keymap.h"

namespace console::script {
namespace {

bool number(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == 0 && out >= low && out <= high;
}

std::string trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// Parses one non-empty, non-comment line. `raw` keeps the text after `type` as written.
bool parseLine(const std::string& raw, int line, std::vector<Command>& out, std::string& why) {
    const std::string text = trimmed(raw);
    const size_t space = text.find_first_of(" \t");
    const std::string verb = text.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : trimmed(text.substr(space));
    Command c;
    c.line = line;
    if (verb == "type") {
        // The text starts after one blank; further blanks are typed.
        const size_t at = raw.find("type") + 4;
        const std::string typed = at < raw.size() ? raw.substr(at + 1) : "";
        if (typed.empty()) return why = "type needs a text", false;
        for (const char ch : typed) {
            const auto key = keymap::keyByName(std::string(1, ch));
            if (!key)
                return why = "type: character " + std::to_string(ch & 0xFF) + " is no key", false;
            c.key = *key;
            out.push_back(c);
        }
        return true;
    }
    if (verb == "key") {
        const auto key = keymap::keyByName(rest);
        if (!key) return why = "unknown key \"" + rest + "\"", false;
        c.key = *key;
    } else if (verb == "mouse") {
        std::istringstream in(rest);
        std::string x, y, extra;
        long long dx, dy;
        in >> x >> y >> extra;
        if (!number(x, -32768, 32767, dx) || !number(y, -32768, 32767, dy) || !extra.empty())
            return why = "mouse needs two counts DX DY", false;
        c.kind = Command::Kind::kMouse;
        c.dx = static_cast<int>(dx);
        c.dy = static_cast<int>(dy);
    } else if (verb == "down" || verb == "up") {
        c.kind = Command::Kind::kButton;
        c.down = verb == "down";
        if (rest == "left")
            c.button = 1;
        else if (rest == "right")
            c.button = 2;
        else
            return why = verb + " needs left or right", false;
    } else if (verb == "wait") {
        long long ms;
        if (!number(rest, 0, 1LL << 40, ms)) return why = "wait needs milliseconds", false;
        c.kind = Command::Kind::kWait;
        c.ms = ms;
    } else if (verb == "snap") {
        if (rest.empty()) return why = "snap needs a file name", false;
        c.kind = Command::Kind::kSnap;
        c.file = rest;
    } else {
        return why = "unknown command \"" + verb + "\"", false;
    }
    out.push_back(c);
    return true;
}

}  // namespace

bool parse(const std::string& text, std::vector<Command>& commands, std::string& error) {
    commands.clear();
    std::istringstream in(text);
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string t = trimmed(raw);
        if (t.empty() || t[0] == '#') continue;
        std::string why;
        if (!parseLine(raw.substr(raw.find(t[0])), line, commands, why)) {
            error = "line " + std::to_string(line) + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace console::script
