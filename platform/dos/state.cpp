// The DOS state of one program: drive map, current drive and directories, environment,
// command tail; handed down to child programs through the host environment:
//   ZB_DRIVE_<L>   host folder of drive L (all mapped drives)
//   ZB_CURDIR_<L>  current directory of drive L ("\ZB")
//   ZBENV_<NAME>   DOS environment variables, in order
//   ZB_CMDLINE     the argument text as the parent gave it
// The current drive follows from the host working directory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

extern char** environ;

namespace dos {
namespace internal {

std::array<DriveState, 26>& drives() {
    static std::array<DriveState, 26> d;
    return d;
}
int& currentDriveIndex() {
    static int drive = 2;
    return drive;
}
std::vector<std::string>& dosEnvironment() {
    static std::vector<std::string> env;
    return env;
}

}  // namespace internal

namespace {

std::string g_tail;
std::vector<std::string> g_params;
bool g_ready = false;

std::string realFolder(const std::string& path) {
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf) == nullptr) return "";
    std::string s = buf;
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// DOS names of the host components from `root` down to `folder` ("\ZB\UTIL").
std::string dosDirOf(const std::string& root, const std::string& folder) {
    std::string dosDir, host = root;
    std::string rest = folder.size() > root.size() ? folder.substr(root.size() + 1) : "";
    if (root == "/") rest = folder.substr(1);
    size_t start = 0;
    while (!rest.empty() && start <= rest.size()) {
        size_t end = rest.find('/', start);
        if (end == std::string::npos) end = rest.size();
        const std::string piece = rest.substr(start, end - start);
        start = end + 1;
        std::string dosName;
        for (const auto& e : internal::listDir(host))
            if (e.host == piece) dosName = e.dos;
        if (dosName.empty()) break;  // a dot folder or an unreadable one: stop at its parent
        dosDir += "\\" + dosName;
        host += "/" + piece;
    }
    return dosDir;
}

// The current directory a parent handed down for drive `drive`, read as a DOS path from the
// drive's root: folded, never above the root, and only when it is there (else the root)
// (quirk inherited-directory) (quirk inherited-directory-folded).
std::string inheritedDir(int drive, const std::string& dir) {
    internal::DosPath p;
    std::string host;
    const std::string path = std::string(1, static_cast<char>('A' + drive)) + ":\\" + dir;
    if (internal::parse(path, p) != kOk ||
        internal::hostDir(p.drive, p.parts, p.parts.size(), host) != kOk)
        return "";
    std::string out;
    for (const std::string& part : p.parts) out += "\\" + part;
    return out;
}

void readDriveMap() {
    auto& drives = internal::drives();
    bool any = false;
    for (int i = 0; i < 26; ++i) {
        const std::string var = std::string("ZB_DRIVE_") + static_cast<char>('A' + i);
        if (const char* v = std::getenv(var.c_str()); v != nullptr && *v != 0) {
            drives[i].root = realFolder(v);
            any = any || !drives[i].root.empty();
        }
    }
    char cwdBuf[PATH_MAX];
    const std::string cwd = ::getcwd(cwdBuf, sizeof cwdBuf) ? realFolder(cwdBuf) : "/";
    if (!any) drives[2].root = cwd;
    for (int i = 0; i < 26; ++i) {
        const std::string var = std::string("ZB_CURDIR_") + static_cast<char>('A' + i);
        if (const char* v = std::getenv(var.c_str()); v != nullptr && !drives[i].root.empty())
            drives[i].current = inheritedDir(i, v);
    }
    // The current drive is the mapped drive whose folder holds the working directory (the
    // deepest one when folders nest); outside all of them, drive C (or the first mapped).
    int best = -1;
    for (int i = 0; i < 26; ++i) {
        const std::string& root = drives[i].root;
        if (root.empty()) continue;
        const bool inside = cwd == root || root == "/" ||
                            (cwd.size() > root.size() && cwd.compare(0, root.size(), root) == 0 &&
                             cwd[root.size()] == '/');
        if (inside && (best < 0 || root.size() > drives[best].root.size())) best = i;
    }
    if (best >= 0) {
        internal::currentDriveIndex() = best;
        drives[best].current = dosDirOf(drives[best].root, cwd);
    } else {
        internal::currentDriveIndex() = 2;
        for (int i = 0; i < 26 && drives[2].root.empty(); ++i)
            if (!drives[i].root.empty()) {
                internal::currentDriveIndex() = i;
                break;
            }
    }
}

// COMSPEC names our command processor beside this program when the parent gave none
// (quirk installer-comspec) (quirk comspec-default).
std::string defaultComspec() {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    std::string dir(buf, static_cast<size_t>(n));
    dir.resize(dir.rfind('/'));
    for (const char* name : {"zbcmd", "ZBCMD.EXE", "COMMAND.COM"}) {
        const std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

void readEnvironment() {
    auto& env = internal::dosEnvironment();
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "ZBENV_", 6) == 0) env.emplace_back(*e + 6);
    }
    if (getEnv("COMSPEC").empty()) {
        const std::string comspec = defaultComspec();
        // The command processor is part of the machine: its name goes in even when the block
        // handed down is full.
        if (!comspec.empty()) env.push_back("COMSPEC=" + comspec);
    }
}

void splitParams() {
    g_params.clear();
    size_t i = 0;
    while (i < g_tail.size()) {
        while (i < g_tail.size() && (g_tail[i] == ' ' || g_tail[i] == '\t')) ++i;
        size_t start = i;
        while (i < g_tail.size() && g_tail[i] != ' ' && g_tail[i] != '\t') ++i;
        if (i > start) g_params.push_back(g_tail.substr(start, i - start));
    }
}

}  // namespace

void ensureInit() {
    if (g_ready) return;
    g_ready = true;
    readDriveMap();
    readEnvironment();
}

void init(int argc, char** argv, const std::string& name) {
    g_ready = false;
    internal::drives() = {};
    internal::dosEnvironment().clear();
    ensureInit();
    if (const char* line = std::getenv("ZB_CMDLINE")) {
        g_tail = line;
        ::unsetenv("ZB_CMDLINE");
    } else {
        g_tail.clear();
        for (int i = 1; i < argc; ++i) g_tail += (i > 1 ? " " : "") + std::string(argv[i]);
    }
    splitParams();
    console::beginProgram(name, g_tail);
    // While a child program runs, the console steps aside (the window lets the pointer go).
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        addExecHook(console::runningChild);
    }
}

const std::string& commandTail() {
    return g_tail;
}
int paramCount() {
    return static_cast<int>(g_params.size());
}
std::string paramStr(int i) {
    return i >= 1 && i <= paramCount() ? g_params[static_cast<size_t>(i - 1)] : "";
}

void halt(int code) {
    console::endProgram(code);
}

void runtimeError(Error error) {
    // Our choice (quirk runtime-error-report).
    console::writeText("Runtime error " + std::to_string(number(error)) + "\r\n");
    console::endProgram(number(error));
}

char currentDrive() {
    ensureInit();
    return static_cast<char>('A' + internal::currentDriveIndex());
}

namespace {

// The index of a mapped drive letter (either case), or -1.
int mappedDrive(char drive) {
    const int i = std::toupper(static_cast<unsigned char>(drive)) - 'A';
    return i >= 0 && i < 26 && !internal::drives()[i].root.empty() ? i : -1;
}

}  // namespace

bool driveExists(char drive) {
    ensureInit();
    return mappedDrive(drive) >= 0;
}

Error setDrive(char drive) {
    if (!driveExists(drive)) return kInvalidDrive;
    internal::currentDriveIndex() = mappedDrive(drive);
    return kOk;
}

Error getDir(char drive, std::string& out) {
    ensureInit();
    const int i = drive == 0 ? internal::currentDriveIndex() : mappedDrive(drive);
    if (i < 0) return kInvalidDrive;
    out = std::string(1, static_cast<char>('A' + i)) + ":" +
          (internal::drives()[i].current.empty() ? "\\" : internal::drives()[i].current);
    return kOk;
}

std::string currentDir() {
    std::string out;
    static_cast<void>(getDir(0, out));  // the current drive is always a mapped one
    return out;
}

Error changeDir(const std::string& path) {
    ensureInit();
    internal::Resolved r;
    if (const Error err = internal::resolve(path, r); err != kOk)
        return err == kFileNotFound ? kPathNotFound : err;
    if (!r.isDir) return kPathNotFound;
    const internal::DosPath& p = r.path;
    std::string dir;
    for (const auto& part : p.parts) dir += "\\" + part;
    internal::drives()[p.drive].current = dir;
    return kOk;
}

Error makeDir(const std::string& path) {
    ensureInit();
    internal::Resolved r;
    if (const Error err = internal::resolve(path, r); err != kOk) return err;
    if (r.name.empty() || r.found) return kAccessDenied;
    if (r.name.find_first_of("*?") != std::string::npos) return kPathNotFound;
    const int folder = internal::openFolderOf(r);
    if (folder < 0) return kPathNotFound;
    const bool made = ::mkdirat(folder, r.name.c_str(), 0777) == 0;
    const int err = errno;
    ::close(folder);
    if (!made) return errnoToDos(err, kAccessDenied);
    return kOk;
}

Error removeDir(const std::string& path) {
    ensureInit();
    internal::Resolved r;
    if (const Error err = internal::resolve(path, r); err != kOk) return err;
    if (!r.found || !r.isDir) return kPathNotFound;
    const internal::DosPath& p = r.path;
    std::string dir;
    for (const auto& part : p.parts) dir += "\\" + part;
    if (p.parts.empty()) return kAccessDenied;
    const std::string& cur = internal::drives()[p.drive].current;
    if (cur == dir || cur.compare(0, dir.size() + 1, dir + "\\") == 0) return kCurrentDirectory;
    if (!internal::listDir(r.host).empty()) return kAccessDenied;
    // The folder's own name goes; a link to a folder is no folder to remove.
    const int folder = internal::openFolderOf(r);
    if (folder < 0) return kPathNotFound;
    const bool removed = ::unlinkat(folder, internal::leafName(r).c_str(), AT_REMOVEDIR) == 0;
    const int err = errno;
    ::close(folder);
    if (!removed) return err == ENOTDIR ? kPathNotFound : errnoToDos(err, kAccessDenied);
    return kOk;
}

}  // namespace dos
