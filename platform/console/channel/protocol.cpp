#include "platform/console/channel/protocol.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/console/config.h"

namespace console::channel {

void setText(char* to, size_t size, const std::string& from) {
    std::memset(to, 0, size);
    std::memcpy(to, from.data(), std::min(from.size(), size - 1));
}

std::string path(const std::string& id, std::string& error) {
    const config::Config& c = config::get();
    // XDG_RUNTIME_DIR is the user's own by definition; elsewhere a folder of our own is made
    // and taken only when it is ours and closed to others.
    std::string dir = c.runtime_dir;
    if (dir.empty()) {
        dir = c.temp_dir + "/zb-" + std::to_string(static_cast<long>(::getuid()));
        ::mkdir(dir.c_str(), 0700);
    }
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0) {
        error = dir + " is not a folder of this user's alone";
        return "";
    }
    std::string safe;
    for (const char ch : id)
        safe += std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' ? ch : '_';
    const std::string full = dir + "/zb-window-" + safe;
    if (full.size() >= sizeof(sockaddr_un::sun_path)) {
        error = full + ": name too long for a socket";
        return "";
    }
    return full;
}

bool send(int socket, const Message& m, int fd) {
    iovec io{const_cast<Message*>(&m), sizeof m};
    msghdr h{};
    h.msg_iov = &io;
    h.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (fd >= 0) {
        h.msg_control = control;
        h.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&h);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
    }
    for (;;) {
        const ssize_t n = ::sendmsg(socket, &h, MSG_NOSIGNAL);
        if (n == static_cast<ssize_t>(sizeof m)) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

int receive(int socket, Message& m, int* fd, bool wait) {
    if (fd != nullptr) *fd = -1;
    iovec io{&m, sizeof m};
    msghdr h{};
    h.msg_iov = &io;
    h.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    h.msg_control = control;
    h.msg_controllen = sizeof control;
    ssize_t n;
    do n = ::recvmsg(socket, &h, MSG_CMSG_CLOEXEC | (wait ? 0 : MSG_DONTWAIT));
    while (n < 0 && errno == EINTR && wait);
    if (n == 0) return 0;
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? -1 : 0;
    int received = -1;
    for (cmsghdr* c = CMSG_FIRSTHDR(&h); c != nullptr; c = CMSG_NXTHDR(&h, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS)
            std::memcpy(&received, CMSG_DATA(c), sizeof received);
    if (fd != nullptr)
        *fd = received;
    else if (received >= 0)
        ::close(received);
    // A short or truncated message is none of ours: the peer is treated as gone.
    if (n != static_cast<ssize_t>(sizeof m) || (h.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0) {
        if (fd != nullptr && *fd >= 0) ::close(*fd), *fd = -1;
        return 0;
    }
    return 1;
}

}  // namespace console::channel
