#include "platform/console/channel/attach.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

extern char** environ;

namespace console::channel {
namespace {

constexpr int kWelcomeMs = 5000;

// Makes the host's socket and starts the host on it, in a process session of its own (no
// terminal's signals reach it), with the listening socket as its descriptor 4. The program
// need not wait for the host: a connection waits in the socket's queue until the host takes
// it. -1 with `error` when there is no host to start; -2 when another program of the session
// has just made the socket (connect to it).
int startHost(const std::string& program, const std::string& where, bool stale,
              const std::string& id, std::string& error) {
    if (program.empty()) return error = "no window host program (zbwindow) found", -1;
    const int listening = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (listening < 0) return error = std::strerror(errno), -1;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, where.c_str(), sizeof addr.sun_path - 1);
    if (stale) ::unlink(where.c_str());  // left by a host that died: nobody listens on it
    if (::bind(listening, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listening, 16) != 0) {
        const int e = errno;
        ::close(listening);
        if (e == EADDRINUSE) return -2;
        return error = "cannot make the window's socket " + where + ": " + std::strerror(e), -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, listening, 4);
    // The host outlives this program: none of its other descriptors go with it.
    posix_spawn_file_actions_addclosefrom_np(&actions, 5);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    const char* argv[] = {program.c_str(), where.c_str(), id.c_str(), nullptr};
    pid_t pid = 0;
    const int failed =
        ::posix_spawn(&pid, program.c_str(), &actions, &attr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(listening);
    if (failed != 0) {
        ::unlink(where.c_str());
        return error = program + ": " + std::strerror(failed), -1;
    }
    return 0;
}

bool sameUser(int s) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(s, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// The Frame in a memory file whose size is sealed for good: the host maps it too and takes it
// only so (see host_reader.h).
Frame* makeFrame(int& fd) {
    fd = ::memfd_create("zb-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return nullptr;
    if (::ftruncate(fd, sizeof(Frame)) != 0 ||
        ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) {
        ::close(fd);
        return nullptr;
    }
    void* memory = ::mmap(nullptr, sizeof(Frame), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    return new (memory) Frame();
}

}  // namespace

bool attach(const std::string& id, const std::string& name, const std::string& hostProgram,
            Attachment& out, std::string& error) {
    const std::string where = path(id, error);
    if (where.empty()) return false;
    int s = connectTo(where);
    bool started = false;  // the host is this program's own: it need not prove itself
    if (s < 0 && (errno == ENOENT || errno == ECONNREFUSED)) {
        const int r = startHost(hostProgram, where, errno == ECONNREFUSED, id, error);
        if (r == -1) return false;
        started = r == 0;
        s = connectTo(where);
    }
    if (s < 0)
        return error = "cannot reach the window host at " + where + ": " + std::strerror(errno),
               false;
    if (!sameUser(s)) {
        ::close(s);
        return error = where + " is another user's", false;
    }
    int fd = -1;
    Frame* frame = makeFrame(fd);
    if (frame == nullptr) {
        ::close(s);
        return error = std::string("no memory for the frame: ") + std::strerror(errno), false;
    }
    Message hello;
    hello.type = Message::kHello;
    hello.a = static_cast<int32_t>(::getpid());
    setText(hello.name, name);
    setText(hello.session, id);
    const bool sent = send(s, hello, fd);
    ::close(fd);
    // A host found at the socket must answer for this session; the welcome of one this
    // program just started comes with the first messages.
    Message welcome;
    pollfd p{s, POLLIN, 0};
    const bool answered =
        started || (sent && ::poll(&p, 1, kWelcomeMs) == 1 && receive(s, welcome) == 1 &&
                    welcome.type == Message::kWelcome);
    if (!sent || !answered || (!started && text(welcome.session) != id)) {
        ::munmap(frame, sizeof(Frame));
        ::close(s);
        return error = where + (answered ? " is another session's window" : " does not answer"),
               false;
    }
    out.socket = s;
    out.frame = frame;
    return true;
}

void detach(Attachment& a) {
    if (a.frame != nullptr) ::munmap(a.frame, sizeof(Frame));
    if (a.socket >= 0) ::close(a.socket);
    a = Attachment{};
}

}  // namespace console::channel
