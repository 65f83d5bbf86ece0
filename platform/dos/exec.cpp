// Running program files. A DOS program name resolves like DOS (given extension, else .COM,
// .EXE, .BAT); our programs are host executables, or program stubs that name one of them, under
// their DOS names, and get the DOS state in their environment; a .BAT runs through COMSPEC; a real
// DOS binary is reported as not startable. Host commands (the command processor's last resort) run
// from the host PATH.
//
// A start has three steps: the keyboard signals are set aside for the time the child runs
// (`ChildSignals`), the child is launched (`launch`), and its end is awaited (`waitFor`).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

extern char** environ;

namespace dos {
namespace {

std::vector<void (*)(bool)> g_hooks;

bool hasExtension(const std::string& dosName) {
    const size_t slash = dosName.find_last_of("\\/:");
    return dosName.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

std::string extensionOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

// The DOS program file behind `name`: the name itself when it has an extension, else the
// first of .COM, .EXE, .BAT that exists.
Error findProgram(const std::string& name, std::string& dosPath, std::string& host) {
    std::vector<std::string> candidates;
    if (hasExtension(name)) {
        candidates.push_back(name);
    } else {
        // Our choice (quirk exec-extensions).
        for (const char* ext : {".COM", ".EXE", ".BAT"}) candidates.push_back(name + ext);
    }
    Error result = kFileNotFound;
    for (const std::string& c : candidates) {
        internal::Resolved r;
        if (const Error err = internal::resolve(c, r); err != kOk) {
            result = err == kAccessDenied ? kFileNotFound : err;
            continue;
        }
        // A link that leads out of the drive is no program either.
        if (r.found && !r.isDir && exists(c) && fullPath(c, dosPath) == kOk) {
            host = r.host;
            return kOk;
        }
    }
    return result;
}

// Tries `found` on each entry of a search list ("C:\ZB;C:\UTIL", "/usr/bin:/bin") in order;
// true at the first entry it accepts.
bool searchList(const std::string& list, char separator,
                const std::function<bool(const std::string&)>& found) {
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(separator, start);
        if (end == std::string::npos) end = list.size();
        const std::string entry = list.substr(start, end - start);
        start = end + 1;
        if (found(entry)) return true;
    }
    return false;
}

std::vector<std::string> splitArgs(const std::string& args, bool quotes,
                                   std::vector<bool>* quoted = nullptr) {
    std::vector<std::string> out;
    std::string cur;
    bool inQuote = false, any = false, hadQuote = false;
    auto finish = [&] {
        out.push_back(cur);
        if (quoted) quoted->push_back(hadQuote);
        cur.clear();
        any = hadQuote = false;
    };
    for (char c : args) {
        if (quotes && c == '"') {
            inQuote = !inQuote;
            any = hadQuote = true;
        } else if ((c == ' ' || c == '\t') && !inQuote) {
            if (any) finish();
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) finish();
    return out;
}

bool stateVariable(const char* e) {
    // Our choice (quirk child-directory-changes).
    for (const char* prefix : {"ZB_DRIVE_", "ZB_CURDIR_", "ZBENV_", "ZB_CMDLINE=", "ZB_DIR_LOCKS="})
        if (std::strncmp(e, prefix, std::strlen(prefix)) == 0) return true;
    return false;
}

// The environment of a child: the host's own, with the DOS state when `dosState` (and the
// locks it works under, whose descriptors go into `lent`).
std::vector<std::string> childEnvironment(bool dosState, const std::string& args,
                                          std::vector<int>* lent = nullptr) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (!stateVariable(*e)) env.emplace_back(*e);
    if (!dosState) return env;
    const auto& drives = internal::drives();
    for (int i = 0; i < 26; ++i) {
        if (drives[i].root.empty()) continue;
        const char letter = static_cast<char>('A' + i);
        env.push_back(std::string("ZB_DRIVE_") + letter + "=" + drives[i].root);
        env.push_back(std::string("ZB_CURDIR_") + letter + "=" +
                      (drives[i].current.empty() ? "\\" : drives[i].current));
    }
    for (const std::string& v : internal::dosEnvironment()) env.push_back("ZBENV_" + v);
    env.push_back("ZB_CMDLINE=" + args);
    if (const std::string locks = lent ? internal::lentLocks(*lent) : ""; !locks.empty())
        env.push_back(std::string(internal::kLentLocksVariable) + "=" + locks);
    return env;
}

std::string hostCurrentFolder() {
    internal::Resolved r;
    if (internal::resolve(currentDir(), r) == kOk && r.isDir) return r.host;
    return internal::drives()[internal::currentDriveIndex()].root;
}

// Ctrl-C and Ctrl-\ go to every program on the terminal. As on DOS they end the child, not
// the program that waits for it (unless that one handles them itself): while a child runs,
// keys this program leaves at their default are ignored here, and the child gets them as they
// were when this program started. The exec hooks run on the way in and out
// (quirk ctrl-c-ends-child).
class ChildSignals {
  public:
    ChildSignals() {
        for (int i = 0; i < 2; ++i) ::sigaction(kKeySignals[i], nullptr, &before_[i]);
        for (int i = 0; i < 3; ++i) ::sigaction(kStopSignals[i], nullptr, &stopsBefore_[i]);
        // A stop signal meanwhile is passed on to the child, and ends this program after it.
        console::catchStops();
        for (auto hook : g_hooks) hook(true);
        struct sigaction now {
        }, ignore{};
        ignore.sa_handler = SIG_IGN;
        for (int i = 0; i < 2; ++i)
            if (::sigaction(kKeySignals[i], nullptr, &now) == 0 && now.sa_handler == SIG_DFL)
                ignored_[i] = ::sigaction(kKeySignals[i], &ignore, nullptr) == 0;
    }
    ~ChildSignals() {
        for (int i = 0; i < 2; ++i)
            if (ignored_[i]) ::signal(kKeySignals[i], SIG_DFL);
        for (int i = 0; i < 3; ++i) ::sigaction(kStopSignals[i], &stopsBefore_[i], nullptr);
        for (auto it = g_hooks.rbegin(); it != g_hooks.rend(); ++it) (*it)(false);
        // A child program may have set the clock.
        internal::forgetClockOffset();
    }
    ChildSignals(const ChildSignals&) = delete;
    ChildSignals& operator=(const ChildSignals&) = delete;

    // In the forked child, before the program is loaded.
    void restoreInChild() const {
        for (int i = 0; i < 2; ++i)
            if (before_[i].sa_handler != SIG_IGN) ::signal(kKeySignals[i], SIG_DFL);
        for (int i = 0; i < 3; ++i)
            ::signal(kStopSignals[i], stopsBefore_[i].sa_handler == SIG_IGN ? SIG_IGN : SIG_DFL);
    }

  private:
    static constexpr int kKeySignals[] = {SIGINT, SIGQUIT};
    static constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT};
    struct sigaction before_[2]{};
    struct sigaction stopsBefore_[3]{};
    bool ignored_[2] = {};
};

// Starts `host` with `argv` and `env` in `folder`. A program the host cannot load is reported
// through a pipe that the successful exec closes.
Error launch(const std::string& host, const std::vector<std::string>& argv,
             const std::vector<std::string>& env, const std::vector<int>& lent,
             const std::string& folder, const ChildSignals& signals, pid_t& pid) {
    std::vector<char*> av, ev;
    for (const auto& a : argv) av.push_back(const_cast<char*>(a.c_str()));
    av.push_back(nullptr);
    for (const auto& e : env) ev.push_back(const_cast<char*>(e.c_str()));
    ev.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return kNotEnoughMemory;
    pid = ::fork();
    if (pid == 0) {
        signals.restoreInChild();
        ::close(report[0]);
        // The locks the child works under stay open across the exec (in the child only).
        for (const int fd : lent) ::fcntl(fd, F_SETFD, 0);
        // A folder that has gone leaves the child where this program is, as DOS kept it.
        if (::chdir(folder.c_str()) != 0) {
        }
        ::execve(host.c_str(), av.data(), ev.data());
        const int err = errno;
        if (::write(report[1], &err, sizeof err) < 0) {
        }
        ::_exit(127);
    }
    ::close(report[1]);
    int childErr = 0;
    ssize_t got = 0;
    while (pid > 0 && (got = ::read(report[0], &childErr, sizeof childErr)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (pid < 0) return kNotEnoughMemory;
    if (got != sizeof childErr) return kOk;
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return childErr == ENOEXEC ? kInvalidFormat : errnoToDos(childErr, kFileNotFound);
}

// A child told to stop (our programs power off at once) that has not ended this long after is
// killed.
constexpr int kStopGraceMs = 2000;

// The child's exit code; a child that dies of a signal counts as 255. A stop signal that comes
// meanwhile is passed on to the child.
int waitFor(pid_t pid) {
    console::childRunning(pid);
    int status = 0;
    for (int waitedMs = 0;;) {
        const pid_t r = ::waitpid(pid, &status, console::stopRequested() ? WNOHANG : 0);
        if (r == pid || (r < 0 && errno != EINTR)) break;
        if (!console::stopRequested()) continue;
        if (waitedMs >= kStopGraceMs) ::kill(pid, SIGKILL);
        ::usleep(10000);
        waitedMs += 10;
    }
    console::childRunning(0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

// A stop signal that came while the child ran ends this program too, once the child has gone.
ExecResult spawn(const std::string& host, const std::vector<std::string>& argv,
                 const std::vector<std::string>& env, const std::vector<int>& lent,
                 const std::string& folder) {
    ExecResult result;
    {
        const ChildSignals signals;
        pid_t pid = -1;
        if (const Error err = launch(host, argv, env, lent, folder, signals, pid); err != kOk)
            return {err};
        result = {kOk, waitFor(pid)};
    }
    if (console::stopRequested()) console::powerOff("stopped by a signal");
    return result;
}

// An executable regular file of the host.
bool hostProgram(const std::string& candidate) {
    struct stat st {};
    return ::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(candidate.c_str(), X_OK) == 0;
}

enum class Kind { kHost, kStub, kDosBinary };

// A program stub (quirk program-stubs): a DOS file whose one line "ZENOBAR PROGRAM name" stands
// for the suite's program `name`, installed once beside the running program's own executable.
constexpr char kStubMagic[] = "ZENOBAR PROGRAM ";

// The installed program a stub's text names, or "" when it names none.
std::string stubProgram(const char* text, size_t size) {
    const size_t magic = sizeof kStubMagic - 1;
    if (size <= magic || std::memcmp(text, kStubMagic, magic) != 0) return "";
    std::string name;
    for (size_t i = magic; i < size && text[i] != '\r' && text[i] != '\n'; ++i) {
        const char c = text[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') || name.size() >= 16)
            return "";
        name += c;
    }
    if (name.empty()) return "";
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string folder(self, static_cast<size_t>(n));
    folder.resize(folder.rfind('/') + 1);
    return folder + name;
}

// What `host` is; for a stub, `program` gets the installed program it names.
Kind kindOf(const std::string& host, std::string& program) {
    char head[64] = {};
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t n = 0;
    if (fd >= 0) {
        n = ::read(fd, head, sizeof head);
        ::close(fd);
    }
    program = n > 0 ? stubProgram(head, static_cast<size_t>(n)) : "";
    if (!program.empty()) return Kind::kStub;
    if (n >= 4 && std::memcmp(head,
                              "\x7f"
                              "ELF",
                              4) == 0)
        return Kind::kHost;
    if (n >= 2 && head[0] == '#' && head[1] == '!') return Kind::kHost;
    return Kind::kDosBinary;
}

// `viaComspec`: a batch file is not a program of its own; it runs through COMSPEC, which must
// name a program file, not another batch file (quirk comspec-batch) (quirk comspec-batch-loop).
ExecResult execFile(const std::string& program, const std::string& args, bool viaComspec) {
    std::string dosPath, host;
    if (!program.empty() && program[0] == '/') {
        host = program;
        if (::access(host.c_str(), F_OK) != 0) return {kFileNotFound};
    } else if (const Error err = findProgram(program, dosPath, host); err != kOk) {
        return {err};
    }
    if (!dosPath.empty() && extensionOf(dosPath) == "BAT") {
        if (viaComspec) return {kInvalidFormat};
        const std::string comspec = getEnv("COMSPEC");
        if (comspec.empty()) return {kFileNotFound};
        return execFile(comspec, "/C " + dosPath + (args.empty() ? "" : " " + args), true);
    }
    std::string stubbed;
    const Kind kind = kindOf(host, stubbed);
    if (kind == Kind::kDosBinary) return {kInvalidFormat};
    if (kind == Kind::kStub) {
        // A stub whose program this suite does not have is no program either.
        if (!hostProgram(stubbed)) return {kInvalidFormat};
        host = stubbed;
    }
    if (::access(host.c_str(), X_OK) != 0) return {kAccessDenied};
    std::vector<std::string> argv{host};
    for (const auto& a : splitArgs(args, false)) argv.push_back(a);
    std::vector<int> lent;
    const std::vector<std::string> env = childEnvironment(true, args, &lent);
    return spawn(host, argv, env, lent, hostCurrentFolder());
}

}  // namespace

void addExecHook(void (*hook)(bool starting)) {
    g_hooks.push_back(hook);
}

bool isProgramName(const std::string& name) {
    const size_t slash = name.find_last_of("\\/:");
    const std::string ext =
        extensionOf(to83(name.substr(slash == std::string::npos ? 0 : slash + 1)));
    return ext == "COM" || ext == "EXE" || ext == "BAT";
}

ExecResult exec(const std::string& program, const std::string& args) {
    ensureInit();
    return execFile(program, args, false);
}

bool searchPath(const std::string& command, std::string& found) {
    ensureInit();
    std::string host;
    // Only .COM, .EXE and .BAT files are commands ("NOTES.TXT" is none, wherever it is)
    // (quirk search-path-extensions).
    if (hasExtension(command) && !isProgramName(command)) return false;
    if (findProgram(command, found, host) == kOk) return true;
    if (command.find_first_of("\\:/") != std::string::npos) return false;
    return searchList(getEnv("PATH"), ';', [&](std::string dir) {
        if (dir.empty()) return false;
        if (dir.back() != '\\') dir += '\\';
        return findProgram(dir + command, found, host) == kOk;
    });
}

std::string findHostCommand(const std::string& command) {
    ensureInit();
    if (command.empty()) return "";
    // Relative names and PATH entries count from the folder the command runs in, so that the
    // file looked at is the file started (quirk relative-host-path).
    const std::string folder = hostCurrentFolder();
    if (command.find('/') != std::string::npos) {
        const std::string host = command[0] == '/' ? command : folder + "/" + command;
        return ::access(host.c_str(), X_OK) == 0 ? host : "";
    }
    std::string host;
    const char* path = ::getenv("PATH");
    // An empty entry of the host's PATH is the current folder.
    searchList(path ? path : "/usr/local/bin:/usr/bin:/bin", ':', [&](const std::string& dir) {
        const std::string from = dir.empty() ? folder : dir[0] == '/' ? dir : folder + "/" + dir;
        const std::string candidate = from + "/" + command;
        if (!hostProgram(candidate)) return false;
        host = candidate;
        return true;
    });
    return host;
}

std::vector<std::string> hostEnvironment() {
    return childEnvironment(false, "");
}

std::vector<std::string> hostArguments(const std::string& args, std::vector<bool>* quoted) {
    if (quoted) quoted->clear();
    return splitArgs(args, true, quoted);
}

ExecResult execHost(const std::string& command, const std::string& args) {
    const std::string host = findHostCommand(command);
    if (host.empty()) return {kFileNotFound};
    std::vector<std::string> argv{command};
    for (const auto& a : splitArgs(args, true)) argv.push_back(a);
    // A host program never works under a lock of ours.
    return spawn(host, argv, childEnvironment(false, args), {}, hostCurrentFolder());
}

}  // namespace dos
