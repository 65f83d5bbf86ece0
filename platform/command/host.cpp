// POSIX side of the command processor (see host.h).
#include "platform/command/host.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/dos/dos.h"

namespace command::host {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
bool g_catching = false;

void onInterrupt(int) {
    g_interrupted = 1;
}

dos::Error dosError(int err) {
    return dos::errnoToDos(err, dos::kAccessDenied);
}

}  // namespace

void overwriteEndMark(int fd) {
    const off_t end = ::lseek(fd, 0, SEEK_END);
    char last = 0;
    if (end > 0 && ::pread(fd, &last, 1, end - 1) == 1 && last == 26)
        ::lseek(fd, end - 1, SEEK_SET);
}

dos::Error openInput(const std::string& hostPath, int& fd) {
    fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    return fd < 0 ? dosError(errno) : dos::kOk;
}

dos::Error openNull(bool forWriting, int& fd) {
    fd = ::open("/dev/null", (forWriting ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
    return fd < 0 ? dosError(errno) : dos::kOk;
}

dos::Error makeTemp(std::string& hostPath, int& fd) {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern =
        std::string(dir != nullptr && *dir != 0 ? dir : "/tmp") + "/zbcmd-pipe-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return dosError(errno);
    hostPath = pattern;
    return dos::kOk;
}

void removeFile(const std::string& hostPath) {
    ::unlink(hostPath.c_str());
}

void closeFd(int fd) {
    if (fd >= 0) ::close(fd);
}

int moveStd(int which, int fd) {
    const int saved = ::fcntl(which, F_DUPFD_CLOEXEC, 10);
    ::dup2(fd, which);
    return saved;
}

void restoreStd(int which, int saved) {
    if (saved < 0) {
        ::close(which);
        return;
    }
    ::dup2(saved, which);
    ::close(saved);
}

void writeFd(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk or a closed pipe: DOS went on without a word too
        p += n;
        left -= static_cast<size_t>(n);
    }
}

bool readStdinByte(char& c) {
    for (;;) {
        const ssize_t n = ::read(0, &c, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

bool isTerminal(int fd) {
    return ::isatty(fd) != 0;
}

void catchInterrupts() {
    g_catching = true;
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sa.sa_flags = SA_RESTART;  // a typed line or a wait for a child goes on
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
}

bool takeInterrupt() {
    if (!g_catching) return false;
    catchInterrupts();  // the keyboard layer may have put its own handler in meanwhile
    const bool was = g_interrupted != 0;
    g_interrupted = 0;
    return was;
}

uint64_t freeBytes(const std::string& hostFolder) {
    struct statvfs st {};
    if (::statvfs(hostFolder.c_str(), &st) != 0) return 0;
    return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
}

}  // namespace command::host
