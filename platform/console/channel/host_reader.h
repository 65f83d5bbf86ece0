// The window host's reader of a program's connection: what one message from it means, and the
// Frame memory a hello brings. The host trusts neither: a program that sends what is none of
// ours, or memory that could be taken away under the host (a memory file that can still
// shrink), is detached, and the rest of the session goes on.
#pragma once

#include <string>

#include "platform/console/channel/protocol.h"

namespace console::channel {

struct Heard {
    enum Kind { kNothing, kGone, kMessage, kBroken };
    Kind kind = kNothing;
    Message message;
    int fd = -1;      // the descriptor of a hello (the caller's to close), else -1
    std::string why;  // for kBroken: what the program did wrong
};

// The next message on a program's connection, without waiting. `attached`: the program's hello
// has been taken already (a second one, or any other message before it, is a fault).
Heard hear(int socket, bool attached);

// The Frame in the memory file `fd` of a hello, mapped shared; null with `why` when the file is
// not memory sealed against shrinking and growing (with its seals sealed), is not one Frame
// long, or holds no Frame of this channel. `fd` stays the caller's.
Frame* admitFrame(int fd, std::string& why);
void releaseFrame(Frame* frame);

}  // namespace console::channel
