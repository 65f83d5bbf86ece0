// The session's window host: the process that owns the window for the whole session (see
// channel/protocol.h). It shows the screen of the program on top of its stack
// (quirk window-shows-latest), hands that program the keys and the mouse, plays its tones,
// and takes the window's own keys:
//   Alt+Enter  full screen on and off
//   F12        a snapshot of the visible page (PNG, in ZB_SNAPDIR or the current folder)
//   Ctrl+Alt   lets the pointer go (a click into the page takes it; so does losing the focus
//              let it go); the title says so while the pointer is held
// Closing the window (or SIGTERM) powers every program of the session off. The host ends when
// the session's first program has ended and no program is attached. It sleeps in one poll on
// the display's connection, the socket and the programs' connections.
#pragma once

#include <poll.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/console/channel/protocol.h"
#include "platform/console/window/presenter.h"
#include "platform/console/window/speaker.h"

namespace console::window {

struct Program {
    int socket = -1;
    std::string name;
    channel::Frame* frame = nullptr;
    bool child = false;  // it runs a child: shows its text screen, takes no input
};

class Host {
  public:
    Host(std::string session, pid_t creator) : session_(std::move(session)), creator_(creator) {}
    // Serves the session until it ends, on `listening` (or a socket of its own at `path`
    // when -1); the exit code of the host.
    int run(const std::string& path, int listening, int readyFd);

  private:
    bool listen(const std::string& path, int listening, std::string& error);
    void serve(const std::vector<pollfd>& fds);
    // What was wrong with a program's message (empty when nothing was).
    std::string heard(int socket, const channel::Message& m, int fd);
    std::string hello(int socket, const channel::Message& m, int fd);
    void bye(int socket, bool said);
    void detach(int socket, const std::string& why);
    Program* top() { return stack_.empty() ? nullptr : &stack_.back(); }
    Program* find(int socket);
    void sendTo(const Program& p, channel::Message::Type type, int a = 0, int b = 0);
    void powerOffAll(const std::string& why);
    void raise(const channel::Message& m);
    void token(const Program& p, const std::string& appId);
    bool finished() const;

    // The window.
    void window(const Event& e);
    void closed(const std::string& why);
    bool compose(bool& graphics);
    void present();
    void title();
    void key(const Event& e);
    void motion(int xrel, int yrel);
    void button(int bit, bool down);
    void capture(bool on);
    void snapshot();
    bool graphicsShown() const;
    bool needDisplay() const;
    bool windowOpen() const { return presenter_ && presenter_->isOpen(); }

    std::string session_;
    pid_t creator_;
    bool served_ = false;  // some program attached at some time
    int64_t startedMs_ = 0;
    int64_t openedMs_ = 0;  // when the window was made
    int listen_ = -1;
    int creatorFd_ = -1;            // pidfd of the session's first program
    std::vector<int> connections_;  // every accepted socket still open
    std::vector<Program> stack_;
    std::unique_ptr<Presenter> presenter_;  // once the display is reached
    Speaker speaker_;
    View view_;
    std::string videoError_;
    bool video_ = false, dirty_ = false, captured_ = false;
    bool snapshotWanted_ = false;  // F12 came while the program was drawing its page
    double fracX_ = 0, fracY_ = 0;
    int buttons_ = 0;
};

}  // namespace console::window
