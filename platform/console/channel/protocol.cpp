#include "platform/console/channel/protocol.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/console/session.h"

namespace console::channel {
namespace {
constexpr size_t kMaxDescriptors = 8;
}  // namespace

void setText(char* to, size_t size, const std::string& from) {
    std::memset(to, 0, size);
    std::memcpy(to, from.data(), std::min(from.size(), size - 1));
}

bool sendToken(int socket, const std::string& token) {
    Message m;
    m.type = Message::kToken;
    size_t at = 0;
    do {
        const std::string piece = token.substr(at, kTokenPiece);
        at += piece.size();
        m.a = at < token.size() ? 1 : 0;
        setText(m.session, piece);
        if (!send(socket, m)) return false;
    } while (m.a == 1);
    return true;
}

bool takeTokenPiece(const Message& m, std::string& token) {
    token += text(m.session);
    return m.a == 0;
}

std::string path(const std::string& id, std::string& error) {
    const std::string dir = session::folder(error);
    if (dir.empty()) return "";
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

int connectTo(const std::string& where) {
    const int s = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, where.c_str(), sizeof addr.sun_path - 1);
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return s;
    const int e = errno;
    ::close(s);
    errno = e;
    return -1;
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

int receive(int socket, Message& m, int* fd, bool wait, std::string* why) {
    if (fd != nullptr) *fd = -1;
    iovec io{&m, sizeof m};
    msghdr h{};
    h.msg_iov = &io;
    h.msg_iovlen = 1;
    // Room for more descriptors than a message may bring, so that every one that came is seen
    // and closed.
    alignas(cmsghdr) char control[CMSG_SPACE(kMaxDescriptors * sizeof(int))] = {};
    h.msg_control = control;
    h.msg_controllen = sizeof control;
    ssize_t n;
    do n = ::recvmsg(socket, &h, MSG_CMSG_CLOEXEC | (wait ? 0 : MSG_DONTWAIT));
    while (n < 0 && errno == EINTR && wait);
    if (n == 0) return 0;
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? -1 : 0;
    int received = -1, count = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&h); c != nullptr; c = CMSG_NXTHDR(&h, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        const size_t nFds = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < nFds; ++i, ++count) {
            int one = -1;
            std::memcpy(&one, CMSG_DATA(c) + i * sizeof(int), sizeof one);
            if (received < 0)
                received = one;
            else
                ::close(one);
        }
    }
    // A short or truncated message, or one with more than one descriptor, is none of ours:
    // the peer is treated as gone.
    const char* wrong = n != static_cast<ssize_t>(sizeof m) ? "a message of the wrong size"
                        : (h.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0 ? "a message cut short"
                        : count > 1 ? "more than one descriptor with a message"
                                    : nullptr;
    if (wrong != nullptr) {
        if (received >= 0) ::close(received);
        if (why != nullptr) *why = wrong;
        return 0;
    }
    if (fd != nullptr)
        *fd = received;
    else if (received >= 0)
        ::close(received);
    return 1;
}

}  // namespace console::channel
