#include "platform/console/channel/host_reader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace console::channel {
namespace {

// Seals every Frame's memory file carries: its size is fixed for good, so the mapping can never
// lose pages under the host (a shrunk file would make the host's next read fault)
// (quirk sealed-frame).
constexpr int kFrameSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

// Kinds a program sends (and kRaise, which a second start of the launcher sends alone on a
// connection of its own); the others are the host's own.
bool fromProgram(uint32_t type) {
    switch (type) {
        case Message::kRaise:
        case Message::kHello:
        case Message::kFrame:
        case Message::kTone:
        case Message::kChild:
        case Message::kBye:
        case Message::kTokenWanted:
            return true;
        default:
            return false;
    }
}

}  // namespace

Heard hear(int socket, bool attached) {
    Heard h;
    const int r = receive(socket, h.message, &h.fd, false, &h.why);
    if (r < 0) return h;
    if (r == 0) {
        h.kind = h.why.empty() ? Heard::kGone : Heard::kBroken;
        return h;
    }
    const uint32_t type = h.message.type;
    if (!fromProgram(type)) {
        h.why = "a message of kind " + std::to_string(type) + ", which no program sends";
    } else if (type == Message::kRaise && attached) {
        h.why = "a raise from a program of the session";
    } else if (type == Message::kHello && attached) {
        h.why = "a second hello";
    } else if (type != Message::kHello && type != Message::kRaise && !attached) {
        h.why = "a message before its hello";
    } else if (type == Message::kHello && h.fd < 0) {
        h.why = "a hello without its frame";
    } else if (type != Message::kHello && h.fd >= 0) {
        h.why = "a descriptor with a message that takes none";
    }
    if (!h.why.empty()) {
        if (h.fd >= 0) ::close(h.fd);
        h.fd = -1;
        h.kind = Heard::kBroken;
        return h;
    }
    h.kind = Heard::kMessage;
    return h;
}

Frame* admitFrame(int fd, std::string& why) {
    const int seals = ::fcntl(fd, F_GET_SEALS);
    if (seals < 0) return why = "a frame that is not in a memory file", nullptr;
    if ((seals & kFrameSeals) != kFrameSeals)
        return why = "a frame in memory that is not sealed against shrinking", nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size != static_cast<off_t>(sizeof(Frame)))
        return why = "a frame of the wrong size", nullptr;
    void* memory = ::mmap(nullptr, sizeof(Frame), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) return why = "a frame that cannot be mapped", nullptr;
    auto* frame = static_cast<Frame*>(memory);
    if (frame->magic != Frame::kMagic || frame->version != kVersion) {
        ::munmap(memory, sizeof(Frame));
        return why = "a frame of another channel", nullptr;
    }
    return frame;
}

void releaseFrame(Frame* frame) {
    if (frame != nullptr) ::munmap(frame, sizeof(Frame));
}

}  // namespace console::channel
