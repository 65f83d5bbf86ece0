// The window host's reader of a program's connection, over any stream of messages: any sizes,
// any kinds, and with each one no descriptor, a sealed Frame, an unsealed or half-sealed one,
// one of the wrong size or of another channel, a pipe, or two descriptors at once. The reader
// never takes a frame that could shrink, never keeps a descriptor it did not hand on, and says
// why it lets a program go.
//
// Input: records of [descriptor choice][length][length bytes of message].
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/console/channel/host_reader.h"

namespace {

using console::channel::Frame;

constexpr int kAllSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

int FrameFile(size_t size, int seals, bool ours) {
    const int fd = ::memfd_create("frame", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) std::abort();
    if (size >= sizeof(Frame)) {
        void* memory = ::mmap(nullptr, sizeof(Frame), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (memory == MAP_FAILED) std::abort();
        auto* frame = new (memory) Frame();
        if (!ours) frame->magic = 0;
        ::munmap(memory, sizeof(Frame));
    }
    if (seals != 0 && ::fcntl(fd, F_ADD_SEALS, seals) != 0) std::abort();
    return fd;
}

// The descriptors a record may bring, made once (each message carries a duplicate).
struct Descriptors {
    int sealed = FrameFile(sizeof(Frame), kAllSeals, true);
    int unsealed = FrameFile(sizeof(Frame), 0, true);
    int halfSealed = FrameFile(sizeof(Frame), F_SEAL_SHRINK | F_SEAL_GROW, true);
    int small = FrameFile(sizeof(Frame) / 2, kAllSeals, true);
    int foreign = FrameFile(sizeof(Frame), kAllSeals, false);
    int pipe[2] = {-1, -1};
    int firstFree = -1;  // the lowest free descriptor once these are made
    Descriptors() {
        if (::pipe2(pipe, O_CLOEXEC) != 0) std::abort();
        firstFree = ::dup(0);
        ::close(firstFree);
    }
};

bool Send(int socket, const uint8_t* bytes, size_t size, const int* fds, int count) {
    iovec io{const_cast<uint8_t*>(bytes), size};
    msghdr h{};
    h.msg_iov = &io;
    h.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
    if (count > 0) {
        h.msg_control = control;
        h.msg_controllen = CMSG_SPACE(count * sizeof(int));
        cmsghdr* c = CMSG_FIRSTHDR(&h);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(count * sizeof(int));
        std::memcpy(CMSG_DATA(c), fds, count * sizeof(int));
    }
    return ::sendmsg(socket, &h, MSG_NOSIGNAL | MSG_DONTWAIT) >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Descriptors d;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) std::abort();
    bool attached = false;
    while (size >= 2) {
        const int choice = data[0] % 9;
        const size_t length = std::min<size_t>(data[1], size - 2);
        const uint8_t* bytes = data + 2;
        data += 2 + length;
        size -= 2 + length;
        const int choices[9][2] = {{-1, -1},           {d.sealed, -1},        {d.unsealed, -1},
                                   {d.halfSealed, -1}, {d.small, -1},         {d.foreign, -1},
                                   {d.pipe[0], -1},    {d.sealed, d.pipe[0]}, {d.sealed, d.sealed}};
        const int count = choices[choice][0] < 0 ? 0 : choices[choice][1] < 0 ? 1 : 2;
        // A message that does not fit (a full queue) is not sent: the next record goes on.
        if (!Send(pair[0], bytes, length, choices[choice], count)) continue;

        console::channel::Heard h = console::channel::hear(pair[1], attached);
        if (h.kind == console::channel::Heard::kNothing) std::abort();  // it was sent
        if (h.kind != console::channel::Heard::kMessage) {
            if (h.fd >= 0) std::abort();
            if (h.kind == console::channel::Heard::kBroken && h.why.empty()) std::abort();
            break;  // the host lets the program go
        }
        const uint32_t type = h.message.type;
        if ((type == console::channel::Message::kHello) != (h.fd >= 0)) std::abort();
        if (type != console::channel::Message::kHello) continue;
        std::string why;
        Frame* frame = console::channel::admitFrame(h.fd, why);
        const bool sealed = ::fcntl(h.fd, F_GET_SEALS) == kAllSeals;
        ::close(h.fd);
        if (frame == nullptr) {
            if (why.empty()) std::abort();
            break;
        }
        if (!sealed || frame->magic != Frame::kMagic) std::abort();
        console::channel::releaseFrame(frame);
        attached = true;
    }
    ::close(pair[0]);
    ::close(pair[1]);
    // Every descriptor that came has been closed or handed on (and closed above).
    const int next = ::dup(0);
    ::close(next);
    if (next != d.firstFree) std::abort();
    return 0;
}
