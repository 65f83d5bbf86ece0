#include "platform/console/headless/state.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/console/session.h"

namespace console::headless {
namespace {

void copyText(char* to, size_t size, const std::string& from) {
    std::memset(to, 0, size);
    std::memcpy(to, from.data(), std::min(from.size(), size - 1));
}

}  // namespace

SharedState* mapState(const std::string& script, std::string& error) {
    const std::string path = session::filePath("state", error);
    if (path.empty()) return nullptr;
    // The session's maker makes the file anew and never takes one found at its name; the
    // others open the one it made. Neither follows a link, and what is opened must be a plain
    // file of this user's.
    const int fd = ::open(
        path.c_str(),
        O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (session::createdHere() ? O_EXCL : 0), 0600);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid() ||
        st.st_nlink != 1) {
        error = path + " is not a file of this session's";
        ::close(fd);
        return nullptr;
    }
    const bool fresh = st.st_size != sizeof(SharedState);
    if (fresh && ::ftruncate(fd, sizeof(SharedState)) != 0) {
        error = path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    void* memory = ::mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (memory == MAP_FAILED) {
        error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    auto* state = static_cast<SharedState*>(memory);
    const std::string& id = session::id();
    if (fresh || state->magic != SharedState::kMagic || state->version != SharedState::kVersion ||
        std::strncmp(state->session, id.c_str(), sizeof state->session) != 0) {
        state = new (memory) SharedState();
        state->magic = SharedState::kMagic;
        state->version = SharedState::kVersion;
        copyText(state->session, sizeof state->session, id);
    }
    if (std::strncmp(state->script, script.c_str(), sizeof state->script) != 0) {
        copyText(state->script, sizeof state->script, script);
        state->next = 0;
        state->waitLeftMs = 0;
    }
    return state;
}

void releaseState(SharedState* state, bool remove) {
    if (state != nullptr) ::munmap(state, sizeof(SharedState));
    if (!remove) return;
    std::string error;
    const std::string path = session::filePath("state", error);
    if (!path.empty()) ::unlink(path.c_str());
    session::removeFolder();
}

}  // namespace console::headless
