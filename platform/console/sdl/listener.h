// The host's ear: a thread that accepts the programs of the session on the socket and reads
// their messages, and hands each one to the window's thread as an SDL event, so that the
// window's thread sleeps in one place (SDL's event wait) for both.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/console/channel/protocol.h"

namespace console::sdl {

struct Heard {
    enum Kind { kMessage, kGone, kCreatorGone } kind = kMessage;
    int socket = -1;  // kMessage, kGone: the program's connection
    channel::Message message;
    int fd = -1;  // a descriptor that came with the message
};

class Listener {
  public:
    // Listens on `path` (the caller holds the lock that makes it ours). `creator` is the
    // session's first program, watched until it ends (0: none to watch).
    bool start(const std::string& path, pid_t creator, std::string& error);
    // The SDL event type of what is heard; event.user.data1 is a Heard* to delete.
    Uint32 eventType() const { return event_; }

  private:
    static int run(void* self);
    int listen_ = -1;
    int creator_ = -1;  // pidfd
    Uint32 event_ = 0;
};

}  // namespace console::sdl
