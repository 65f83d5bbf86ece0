// A program's way onto the session's window host: connecting to it, or starting it when
// nobody listens.
#pragma once

#include <string>

#include "platform/console/channel/protocol.h"

namespace console::channel {

struct Attachment {
    int socket = -1;
    Frame* frame = nullptr;  // shared with the host
};

// Attaches this program (named `name`) to the host of session `id`, starting `hostProgram`
// when needed. False with `error` when it cannot (no host program, a host that does not
// answer, a socket that is not this user's host of this session).
bool attach(const std::string& id, const std::string& name, const std::string& hostProgram,
            Attachment& out, std::string& error);
void detach(Attachment& a);

}  // namespace console::channel
