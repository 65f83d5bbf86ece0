// DOS names: the 8.3 form, the characters DOS accepts, wildcard matching, host-name aliases.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {

// Converts host and user names to the short upper-case names DOS works with, and matches them
// against patterns. Cutting and checking are separate: to83 shortens what it is given, while
// valid83 tells whether a name already fits. aliasNames relies on that check to decide which host
// names appear as they are and which get a numbered alias. Case folding touches a to z alone, so
// bytes from 128 up stay unchanged.
std::string upperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool isNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    // The cast keeps bytes from 128 up from being negative, which std::isalnum must not be given;
    // they are accepted before it is asked.
    if (u >= 128 || std::isalnum(u)) return true;
    static const std::string extra = "!#$%&'()-@^_`{}~";
    return extra.find(c) != std::string::npos;
}

namespace {

// Name and extension of a pattern or name, blank-padded to 8 and 3 with `*` expanded to `?`
// (quirk star-without-dot).
std::string fcbForm(const std::string& text) {
    std::string base = text, ext;
    const size_t dot = text.find('.');
    if (dot != std::string::npos) {
        base = text.substr(0, dot);
        ext = text.substr(dot + 1);
    }
    auto pad = [](const std::string& part, size_t width) {
        std::string out;
        for (char c : part) {
            if (out.size() == width) break;
            if (c == '*') {
                out.append(width - out.size(), '?');
                break;
            }
            out += c;
        }
        out.resize(width, ' ');
        return out;
    };
    return upperCase(pad(base, 8) + pad(ext, 3));
}

}  // namespace

// Cut to 8.3 without a word (quirk long-names-cut).
std::string to83(const std::string& component) {
    if (component == "." || component == "..") return component;
    std::string base = component, ext;
    const size_t dot = component.find('.');
    if (dot != std::string::npos) {
        base = component.substr(0, dot);
        ext = component.substr(dot + 1);
        const size_t second = ext.find('.');
        // A second dot ends the extension: `a.b.c` gives A.B.
        if (second != std::string::npos) ext.resize(second);
    }
    base = upperCase(base.substr(0, 8));
    ext = upperCase(ext.substr(0, 3));
    return ext.empty() ? base : base + "." + ext;
}

bool valid83(const std::string& component) {
    const size_t dot = component.find('.');
    const std::string base = component.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : component.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string::npos && ext.empty()) return false;
    // A second dot ends up in ext and fails here: `A.B.C` has an ext of three bytes and is still
    // not valid.
    for (char c : base + ext)
        if (!isNameChar(c)) return false;
    return true;
}

bool wildMatch(const std::string& pattern, const std::string& name) {
    const std::string p = fcbForm(pattern), n = fcbForm(name);
    // Both forms are 11 characters long, so one index serves both. `?` also matches padding, so
    // `AB?` matches AB. A lone `*` leaves the extension blank and does not match A.TXT.
    for (size_t i = 0; i < p.size(); ++i)
        if (p[i] != '?' && p[i] != n[i]) return false;
    return true;
}

namespace internal {

// Host names that are not 8.3 get a ~N alias, in directory order (quirk host-name-aliases).
std::vector<Entry> aliasNames(std::vector<std::string> hostNames) {
    std::sort(hostNames.begin(), hostNames.end());
    std::vector<Entry> out;
    std::set<std::string> taken;
    std::vector<size_t> needAlias;
    for (const std::string& h : hostNames) {
        const std::string u = upperCase(h);
        // Names that fit claim their spelling in this first pass, so an alias cannot take it from
        // them. In byte order README comes before readme: README keeps its name and readme waits
        // for an alias.
        if (valid83(u) && taken.insert(u).second) {
            out.push_back({h, u});
        } else {
            needAlias.push_back(out.size());
            out.push_back({h, ""});
        }
    }
    for (size_t i : needAlias) {
        const std::string& h = out[i].host;
        size_t dot = h.rfind('.');
        if (dot == 0) dot = std::string::npos;
        auto clean = [](const std::string& s, size_t width) {
            std::string r;
            for (char c : s)
                if (r.size() < width && isNameChar(c)) r += c;
            return upperCase(r);
        };
        std::string base = clean(h.substr(0, dot), 6);
        if (base.empty()) base = "_";
        const std::string ext = dot == std::string::npos ? "" : clean(h.substr(dot + 1), 3);
        for (int n = 1;; ++n) {
            std::string b = base;
            const std::string tail = "~" + std::to_string(n);
            // The base gives way as the number grows, so that both fit in 8: `longfilename.text`
            // becomes LONGFI~1.TEX, and the tenth try is LONGF~10.TEX.
            b.resize(std::min(b.size(), 8 - tail.size()));
            const std::string alias = b + tail + (ext.empty() ? "" : "." + ext);
            if (taken.insert(alias).second) {
                out[i].dos = alias;
                break;
            }
        }
    }
    return out;
}

}  // namespace internal
}  // namespace dos
