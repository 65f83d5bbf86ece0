// copy: one file, many (wildcards, with a template for the target names) or several joined
// into one ("a+b c", or a wildcard source with a single target file). CON and NUL are the
// devices they are in DOS, as sources and as targets ("copy con notes.txt") (quirk reading-con).
#include <vector>

#include "platform/command/builtins.h"
#include "platform/command/names.h"
#include "platform/command/output.h"
#include "platform/command/parse.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

constexpr char kCtrlZ = 26;
// Where a joined copy is put together before it replaces its target (the target may be one
// of its own sources).
// A mended fault (quirk copy-into-own-source).
constexpr const char* kJoinTemp = "ZBCOPY.$$$";

struct Source {
    std::string path;  // as the command line gave its directory, with the found name
    std::string name;  // the found name
};

// Where a copy goes: a file, or the console or NUL.
class Sink {
  public:
    // `fresh`: a temporary, made new.
    dos::Error open(const std::string& path, bool fresh) {
        device_ = deviceOf(path);
        if (device_ != Device::kNone) return dos::kOk;
        return fresh ? file_.createNew(path) : file_.create(path);
    }
    dos::Error write(const char* data, size_t count) {
        if (device_ == Device::kCon) out(std::string(data, count));
        return device_ == Device::kNone ? file_.write(data, count) : dos::kOk;
    }
    dos::Error close() { return device_ == Device::kNone ? file_.close() : dos::kOk; }

  private:
    Device device_ = Device::kNone;
    dos::BlockFile file_;
};

// Appends the file at `from` to `to`; ASCII mode stops at the first Ctrl-Z, as the console
// does (quirk copy-join-text-mode).
dos::Error appendFile(Sink& to, const std::string& from, bool ascii) {
    if (const Device device = deviceOf(from); device != Device::kNone) {
        const std::string typed = device == Device::kCon ? readConsole() : "";
        return to.write(typed.data(), typed.size());
    }
    dos::BlockFile in;
    if (const dos::Error err = in.openRead(from); err != dos::kOk) return err;
    char buf[1 << 15];
    for (;;) {
        size_t got = 0;
        if (const dos::Error err = in.read(buf, sizeof buf, got); err != dos::kOk) return err;
        if (got == 0) return dos::kOk;
        size_t keep = got;
        if (ascii)
            for (size_t i = 0; i < got; ++i)
                if (buf[i] == kCtrlZ) {
                    keep = i;
                    break;
                }
        if (const dos::Error err = to.write(buf, keep); err != dos::kOk) return err;
        if (keep < got) return dos::kOk;
    }
}

bool sameFile(const std::string& a, const std::string& b) {
    const Device da = deviceOf(a), db = deviceOf(b);
    if (da != Device::kNone || db != Device::kNone) return da == db;
    std::string fa, fb;
    return dos::fullPath(a, fa) == dos::kOk && dos::fullPath(b, fb) == dos::kOk && fa == fb;
}

void reportWriteError(dos::Error err) {
    outLine(err == dos::kAccessDenied ? "Access denied" : "File creation error");
}

// The files of one source pattern; a directory stands for all its files.
std::vector<Source> expand(const std::string& pattern) {
    if (deviceOf(pattern) != Device::kNone) return {{pattern, dos::upperCase(pattern)}};
    std::string p = pattern;
    if (!hasWild(p) && isDirectory(p)) p = dirPrefix(p) + "*.*";
    std::string dir, name;
    splitPath(p, dir, name);
    std::vector<Source> out;
    for (const std::string& n : matches(p)) out.push_back({dos::upperCase(dirPrefix(dir)) + n, n});
    return out;
}

bool targetIsDirectory(const std::string& target) {
    if (target.empty()) return true;
    const char last = target.back();
    return last == '\\' || last == '/' || (target.size() == 2 && last == ':') ||
           (!hasWild(target) && isDirectory(target));
}

// The name a source gets: in the target directory, through the target's template, or the
// target itself.
std::string targetFor(const std::string& target, const std::string& name) {
    if (targetIsDirectory(target)) return dirPrefix(target) + name;
    if (!hasWild(target)) return target;
    std::string dir, pattern;
    splitPath(target, dir, pattern);
    return dirPrefix(dir) + wildTarget(pattern, name);
}

int copyOne(const Source& from, const std::string& to) {
    if (sameFile(from.path, to)) {
        outLine("File cannot be copied onto itself");
        return 0;
    }
    Sink out;
    dos::Error err = out.open(to, false);
    if (err == dos::kOk) err = appendFile(out, from.path, false);
    if (const dos::Error closeErr = out.close(); err == dos::kOk) err = closeErr;
    if (err != dos::kOk) {
        reportWriteError(err);
        return 0;
    }
    return 1;
}

// Joins the sources into `target` (the first source when none is given: "copy a+b").
int join(const std::vector<Source>& sources, std::string target, bool ascii) {
    target = target.empty() ? sources[0].path : targetFor(target, sources[0].name);
    std::string dir, name;
    splitPath(target, dir, name);
    // A device takes the joined text as it comes; a file gets it through a temporary.
    const bool device = deviceOf(target) != Device::kNone;
    const std::string temp = dirPrefix(dir) + kJoinTemp;
    Sink out;
    dos::Error err = out.open(device ? target : temp, true);
    for (size_t i = 0; err == dos::kOk && i < sources.size(); ++i) {
        outLine(sources[i].path);
        err = appendFile(out, sources[i].path, ascii);
    }
    if (err == dos::kOk && ascii && !device) err = out.write(&kCtrlZ, 1);
    if (const dos::Error closeErr = out.close(); err == dos::kOk) err = closeErr;
    if (device) return err == dos::kOk ? 1 : 0;
    if (err == dos::kOk) err = dos::replaceFromTemp(temp, target);
    if (err != dos::kOk) {
        // A temporary that cannot go either stays; the message is about the copy.
        static_cast<void>(dos::erase(temp));
        reportWriteError(err);
        return 0;
    }
    return 1;
}

void reportCount(int count) {
    std::string n = std::to_string(count);
    outLine(std::string(n.size() < 9 ? 9 - n.size() : 0, ' ') + n + " file(s) copied");
}

}  // namespace

void cmdCopy(const std::string& args) {
    // Blanks around `+` join the sources as if they were not there.
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == '+') {
            while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
            text += '+';
            while (i + 1 < args.size() && (args[i + 1] == ' ' || args[i + 1] == '\t')) ++i;
        } else {
            text += args[i];
        }
    }
    std::vector<std::string> names;
    std::string switches;
    if (!takeSwitches(text, "ABVY", names, switches)) return;
    if (names.empty()) return outLine("Required parameter missing");
    if (names.size() > 2) return outLine("Too many parameters - " + names[2]);
    const std::string target = names.size() == 2 ? names[1] : "";

    std::vector<std::string> patterns;
    for (size_t start = 0; start <= names[0].size();) {
        size_t plus = names[0].find('+', start);
        if (plus == std::string::npos) plus = names[0].size();
        if (plus > start) patterns.push_back(names[0].substr(start, plus - start));
        start = plus + 1;
    }
    std::vector<Source> sources;
    for (const std::string& p : patterns) {
        const std::vector<Source> found = expand(p);
        if (found.empty()) outLine("File not found - " + dos::upperCase(p));
        sources.insert(sources.end(), found.begin(), found.end());
    }
    int copied = 0;
    const bool joined = patterns.size() > 1 || (patterns.size() == 1 && hasWild(patterns[0]) &&
                                                !targetIsDirectory(target) && !hasWild(target));
    if (sources.empty()) {
        // nothing to copy: the messages are out
    } else if (joined) {
        const bool ascii = switches.find('B') == std::string::npos;
        copied = join(sources, target, ascii);
    } else {
        const bool listNames = hasWild(patterns[0]) || isDirectory(patterns[0]);
        for (const Source& s : sources) {
            if (listNames) outLine(s.path);
            copied += copyOne(s, targetFor(target, s.name));
        }
    }
    reportCount(copied);
}

}  // namespace command
