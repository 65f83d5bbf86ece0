// The session: one per menu folder. The launcher that runs it holds the folder's session lock
// and writes the session's id beside it; a second start finds the lock held and asks the
// running session's window host to bring its window to the front instead.
#pragma once

#include <string>

#include "desktop/launcher/install.h"

namespace launcher {

class SessionLock {
  public:
    explicit SessionLock(const std::string& drive_c);
    ~SessionLock();
    // Takes the lock without waiting: false when a session runs on the folder.
    bool take();
    // Another session runs: its window is raised (when it has one).
    void raiseRunning() const;
    // The id of this launcher's session, kept beside the lock for a second start.
    void publish(const std::string& id) const;

  private:
    std::string lock_, id_file_;
    int fd_ = -1;
};

// Removes what sessions that died left: their window hosts' sockets and their files.
void removeDeadSessions();

// Runs ZB.BAT through zbcmd in the menu's folder as session `id`; the launcher's exit status.
int runMenu(const std::string& drive_c, const Layout& layout, const std::string& id);

// A new session id: "<this pid>-<start ms>" (the window host watches this process).
std::string newSessionId();

}  // namespace launcher
