#include "platform/console/sdl/listener.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace console::sdl {
namespace {

void push(Uint32 type, Heard* heard) {
    SDL_Event e{};
    e.type = type;
    e.user.data1 = heard;
    while (SDL_PushEvent(&e) < 0) SDL_Delay(1);  // a full queue empties as the window reads
}

}  // namespace

bool Listener::start(const std::string& path, pid_t creator, std::string& error) {
    event_ = SDL_RegisterEvents(1);
    listen_ = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    ::unlink(path.c_str());  // a socket left by a host that died
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_, 16) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    if (creator > 0) creator_ = static_cast<int>(::syscall(SYS_pidfd_open, creator, 0));
    return SDL_CreateThread(&Listener::run, "listener", this) != nullptr;
}

int Listener::run(void* self) {
    auto& l = *static_cast<Listener*>(self);
    std::vector<pollfd> fds{{l.listen_, POLLIN, 0}};
    if (l.creator_ >= 0) fds.push_back({l.creator_, POLLIN, 0});
    const size_t programs = fds.size();
    for (;;) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        if (fds[0].revents & POLLIN) {
            const int s = ::accept4(l.listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (s >= 0) fds.push_back({s, POLLIN, 0});
        }
        if (l.creator_ >= 0 && fds[1].revents != 0) {
            auto* gone = new Heard;
            gone->kind = Heard::kCreatorGone;
            push(l.event_, gone);
            fds[1].fd = -1;  // told once
        }
        for (size_t i = programs; i < fds.size();) {
            if (fds[i].revents == 0) {
                ++i;
                continue;
            }
            auto* heard = new Heard;
            heard->socket = fds[i].fd;
            const int r = channel::receive(fds[i].fd, heard->message, &heard->fd);
            if (r == 1) {
                push(l.event_, heard);
                ++i;
            } else if (r < 0) {
                delete heard;
                ++i;
            } else {
                heard->kind = Heard::kGone;  // the window's thread closes the connection
                push(l.event_, heard);
                fds.erase(fds.begin() + static_cast<long>(i));
            }
        }
    }
}

}  // namespace console::sdl
