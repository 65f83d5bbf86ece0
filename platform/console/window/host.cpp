#include "platform/console/window/host.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/console/channel/host_reader.h"
#include "platform/console/config.h"
#include "platform/console/console.h"
#include "platform/console/keymap.h"
#include "platform/console/snapshot.h"
#include "platform/console/window/backends.h"

namespace console::window {

using channel::Frame;
using channel::Message;

namespace {
// A host whose session's first program is not known waits this long for a first program.
constexpr int64_t kFirstProgramMs = 10000;
// A program's first page comes cleared (the mode set) and is drawn an instant later: the window
// appears with the drawn page, or with the cleared one after this long.
constexpr int64_t kFirstPictureMs = 150;

// Whether a page is one colour throughout (a cleared screen).
bool blank(const View& view) {
    return std::all_of(view.pixels.begin(), view.pixels.end(),
                       [&](uint8_t p) { return p == view.pixels.front(); });
}

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

volatile sig_atomic_t g_terminated = 0;
void onTerminate(int) {
    g_terminated = 1;
}
}  // namespace

bool Host::listen(const std::string& path, int listening, std::string& error) {
    if (creator_ > 0) creatorFd_ = static_cast<int>(::syscall(SYS_pidfd_open, creator_, 0));
    if (listening >= 0) {  // made by the program that started the host
        listen_ = listening;
        ::fcntl(listen_, F_SETFD, FD_CLOEXEC);
        return true;
    }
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
    return true;
}

int Host::run(const std::string& path, int listening, int readyFd) {
    startedMs_ = nowMs();
    // SIGTERM is taken only inside the poll, so it is never lost between two looks.
    sigset_t term, waiting;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigaddset(&term, SIGINT);
    sigprocmask(SIG_BLOCK, &term, &waiting);
    sigdelset(&waiting, SIGTERM);
    sigdelset(&waiting, SIGINT);
    struct sigaction sa {};
    sa.sa_handler = onTerminate;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    std::string error;
    if (!listen(path, listening, error)) {
        std::fprintf(stderr, "zbwindow: %s\n", error.c_str());
        return 1;
    }
    if (readyFd >= 0) {
        const char byte = 1;
        if (::write(readyFd, &byte, 1) != 1) return 1;
        ::close(readyFd);
    }
    // The display is reached while the first programs are already being served: a program
    // that attaches need not wait for the host's round trips to the display.
    int connected[2];
    if (::pipe2(connected, O_CLOEXEC) != 0) return 1;
    if (!config::get().windowWarning.empty())
        std::fprintf(stderr, "zbwindow: %s\n", config::get().windowWarning.c_str());
    std::unique_ptr<Presenter> made;
    std::thread connecting([&] {
        made = connectWindow(config::get().windows, videoError_);
        const char byte = 1;
        if (::write(connected[1], &byte, 1) != 1) {
        }
    });
    const auto reached = [&] {
        connecting.join();
        presenter_ = std::move(made);
        video_ = presenter_ != nullptr;
    };
    std::vector<pollfd> fds;
    while (!finished()) {
        if (connecting.joinable() && needDisplay()) reached();  // a page to show
        const bool tried = !connecting.joinable();  // the display answered, or could not
        const bool display = tried && video_;
        Event e;
        while (display && presenter_->next(e)) window(e);
        if (display && presenter_->lost()) closed("the session's display has gone");
        if (tried) present();
        if (snapshotWanted_) snapshot();
        speaker_.idle();
        if (finished()) break;
        if (display) presenter_->flush();
        // A display connection that has gone ends the host (Xlib's end of a lost display):
        // the programs see their connections close and power off.
        fds.assign({{listen_, POLLIN, 0},
                    {display                 ? presenter_->fd()
                     : connecting.joinable() ? connected[0]
                                             : -1,
                     POLLIN, 0},
                    {creatorFd_, POLLIN, 0}});
        for (const int c : connections_) fds.push_back({c, POLLIN, 0});
        // An open sound device is let go after a while of silence, and a host that nobody has
        // come to yet gives up: wake up to see to them.
        timespec second{1, 0};
        const bool timed = speaker_.isOpen() || (!served_ && creatorFd_ < 0);
        // A first page held back until it is drawn is shown when its time is up.
        timespec picture{0, 10 * 1000 * 1000};
        const bool holding =
            dirty_ && windowOpen() && !presenter_->shown() && nowMs() - openedMs_ < kFirstPictureMs;
        // Events the display library read while the picture went out (a resize that came
        // meanwhile) do not wake the poll: they are taken at once.
        timespec now{0, 0};
        const bool queued = display && presenter_->pending();
        const int n = ::ppoll(fds.data(), fds.size(),
                              queued    ? &now
                              : holding ? &picture
                              : timed   ? &second
                                        : nullptr,
                              &waiting);
        if (g_terminated) closed("stopped by a signal");
        if (n < 0 && errno != EINTR) {  // nothing left to wait on: end instead of spinning
            std::fprintf(stderr, "zbwindow: %s\n", std::strerror(errno));
            closed("the session's window has failed");
        }
        if (n <= 0) continue;
        if (!tried && fds[1].revents != 0) {
            reached();
            fds[1].revents = 0;
        }
        serve(fds);
    }
    if (connecting.joinable()) reached();
    ::close(connected[0]);
    ::close(connected[1]);
    speaker_.close();
    if (presenter_) presenter_->close();
    ::unlink(path.c_str());
    return 0;
}

void Host::serve(const std::vector<pollfd>& fds) {
    if (fds[0].revents & POLLIN) {
        const int s = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (s >= 0) connections_.push_back(s);
    }
    if (presenter_ && fds[1].fd >= 0 && fds[1].fd == presenter_->fd() &&
        (fds[1].revents & (POLLHUP | POLLERR)) != 0)
        presenter_->hungUp();
    if (fds[2].fd >= 0 && fds[2].revents != 0) {
        ::close(creatorFd_);
        creatorFd_ = -1;
    }
    for (size_t i = 3; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        const int s = fds[i].fd;
        // Everything the program has sent, in order; its end closes the connection, and so
        // does anything that is none of ours.
        for (;;) {
            channel::Heard h = channel::hear(s, find(s) != nullptr);
            if (h.kind == channel::Heard::kNothing) break;
            if (h.kind == channel::Heard::kMessage) h.why = heard(s, h.message, h.fd);
            if (!h.why.empty()) detach(s, h.why);
            if (h.kind != channel::Heard::kMessage || !h.why.empty()) {
                bye(s, false);
                connections_.erase(std::remove(connections_.begin(), connections_.end(), s),
                                   connections_.end());
                ::close(s);
                break;
            }
        }
    }
}

// A program that misbehaves is let go, with a line that says which and why; the others go on.
void Host::detach(int socket, const std::string& why) {
    const Program* p = find(socket);
    ucred peer{};
    socklen_t size = sizeof peer;
    const long pid =
        ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 ? peer.pid : 0;
    std::fprintf(stderr, "zbwindow: %s (pid %ld) sent %s: detached\n",
                 p != nullptr ? p->name.c_str() : "a program", pid, why.c_str());
    ::shutdown(socket, SHUT_RDWR);
}

// The session has ended when its first program has gone and no program is attached or on its
// way. A session whose first program is not known (an id set by hand) ends with its last
// program, or when none has come within a while of the host's start (quirk window-host-ends).
bool Host::finished() const {
    if (!stack_.empty() || !connections_.empty()) return false;
    if (creatorFd_ >= 0) return false;
    return served_ || creator_ > 0 || nowMs() - startedMs_ >= kFirstProgramMs;
}

Program* Host::find(int socket) {
    for (Program& p : stack_)
        if (p.socket == socket) return &p;
    return nullptr;
}

void Host::sendTo(const Program& p, Message::Type type, int a, int b) {
    Message m;
    m.type = type;
    m.a = a;
    m.b = b;
    channel::send(p.socket, m);
}

std::string Host::heard(int socket, const Message& m, int fd) {
    if (m.type == Message::kHello) return hello(socket, m, fd);
    if (m.type == Message::kRaise) {
        raise(m);
        return "";
    }
    Program* p = find(socket);
    switch (m.type) {
        case Message::kFrame:
            dirty_ = dirty_ || p == top();
            break;
        case Message::kTone:
            if (p == top() && m.a > 0)
                speaker_.on(m.a);
            else if (p == top())
                speaker_.off();
            break;
        case Message::kChild:
            p->child = m.a != 0;
            if (p == top()) {
                dirty_ = true;
                capture(false);
            }
            break;
        case Message::kBye:
            bye(socket, true);
            break;
        case Message::kTokenWanted:
            token(*p, channel::text(m.session));
            break;
        default:
            break;
    }
    return "";
}

std::string Host::hello(int socket, const Message& m, int fd) {
    std::string why;
    Frame* frame = channel::admitFrame(fd, why);
    ::close(fd);
    // Only a program of this session, speaking this channel, is served.
    if (frame == nullptr || channel::text(m.session) != session_) {
        channel::releaseFrame(frame);
        return frame == nullptr ? why : "the hello of another session";
    }
    // The newcomer's text screen is the one the program below it shows.
    if (const Program* below = top()) {
        std::memcpy(frame->handedCells, below->frame->textCells, sizeof frame->handedCells);
        frame->handedColumn = below->frame->textColumn;
        frame->handedRow = below->frame->textRow;
        frame->handed.fetch_add(1);
    }
    frame->windowOpen = windowOpen() ? 1 : 0;
    capture(false);
    stack_.push_back(Program{socket, channel::text(m.name), frame, false});
    served_ = true;
    Message welcome;
    welcome.type = Message::kWelcome;
    channel::setText(welcome.session, session_);
    channel::send(socket, welcome);
    dirty_ = true;
    title();
    return "";
}

// A program ends (`said`: with kBye, its text screen for the one below) or has gone.
void Host::bye(int socket, bool said) {
    const auto it = std::find_if(stack_.begin(), stack_.end(),
                                 [&](const Program& p) { return p.socket == socket; });
    if (it == stack_.end()) return;
    const bool wasTop = &*it == top();
    if (said && it != stack_.begin()) {
        Frame& below = *std::prev(it)->frame;
        std::memcpy(below.handedCells, it->frame->textCells, sizeof below.handedCells);
        below.handedColumn = it->frame->textColumn;
        below.handedRow = it->frame->textRow;
        below.handed.fetch_add(1);
    }
    if (said) sendTo(*it, Message::kByeDone);
    if (wasTop) speaker_.off();
    channel::releaseFrame(it->frame);
    stack_.erase(it);  // the connection closes when the program has gone
    if (wasTop) {
        capture(false);
        dirty_ = true;
        title();
    }
}

void Host::powerOffAll(const std::string& why) {
    Message m;
    m.type = Message::kPowerOff;
    channel::setText(m.session, why);
    for (const Program& p : stack_) channel::send(p.socket, m);
}

// A second start of the launcher on this session's menu: the window comes to the front with
// the focus. Only a word for this session is heard (the socket's folder is the user's alone).
void Host::raise(const Message& m) {
    if (channel::text(m.session) == session_ && windowOpen()) presenter_->raise();
}

// An activation token for a program that `p` starts ("": none).
void Host::token(const Program& p, const std::string& appId) {
    channel::sendToken(p.socket, windowOpen() ? presenter_->activationToken(appId) : "");
}

// Whether the top program has a page for the window to show (and the display is needed).
bool Host::needDisplay() const {
    return dirty_ && !stack_.empty() && stack_.back().frame->graphics != 0;
}

bool Host::graphicsShown() const {
    return !stack_.empty() && stack_.back().frame->graphics && !stack_.back().child;
}

// The top program's visible page as the window is to show it, into view_; `graphics` tells
// which page it is. False when the frame holds no picture that can be shown: it is being
// written (its kFrame follows) or says nonsense (the frame is another process's memory: every
// field is checked before it is used).
bool Host::compose(bool& graphics) {
    const Frame& f = *stack_.back().frame;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const uint32_t seq = f.seq.load();
        if (seq & 1) continue;
        graphics = f.graphics != 0 && !stack_.back().child;
        const int width = f.widthPx, height = f.heightPx;
        if (graphics &&
            (width < 1 || width > Frame::kMaxWidthPx || height < 1 || height > Frame::kMaxHeightPx))
            return false;
        const int w = graphics ? width : TextScreen::kWidthPx;
        const int h = graphics ? height : TextScreen::kHeightPx;
        const uint8_t* from = graphics ? f.page : f.textPage;
        view_.widthPx = w;
        view_.heightPx = h;
        view_.pixels.assign(from, from + static_cast<size_t>(w) * h);
        if (graphics) {
            for (int i = 0; i < 16; ++i)
                view_.palette[i] = Rgb{f.palette[i][0], f.palette[i][1], f.palette[i][2]};
        } else {
            for (int i = 0; i < 16; ++i) view_.palette[i] = kPalette16[static_cast<size_t>(i)];
            // The cursor: the cell's bottom line, as the text mode's default cursor shape.
            const int column = std::clamp<int>(f.cursorColumn, 0, TextScreen::kColumns - 1);
            const int row = std::clamp<int>(f.cursorRow, 0, TextScreen::kRows - 1);
            uint8_t* line = view_.pixels.data() +
                            static_cast<size_t>(row * TextScreen::kCellPx + 7) * w +
                            column * TextScreen::kCellPx;
            std::fill(line, line + TextScreen::kCellPx, TextScreen::kForeground);
        }
        if (f.seq.load() == seq) return true;
    }
    return false;
}

void Host::present() {
    if (!dirty_ || stack_.empty()) return;
    dirty_ = false;
    bool graphics = false;
    if (!compose(graphics)) return;
    Program& t = stack_.back();
    if (!windowOpen()) {
        if (!graphics) return;  // the window comes up with the first page
        // The program goes on drawing while the window is made: it is told first.
        if (video_) {
            for (const Program& p : stack_) p.frame->windowOpen = 1;
            sendTo(t, Message::kWindowOpen);
        }
        std::string error = videoError_;
        if (!video_ ||
            !presenter_->open(
                "ZENOBAR - " + t.name, view_.widthPx,
                config::get().scale == "integer" ? Scaling::kInteger : Scaling::kSharp, error)) {
            Message m;
            m.type = Message::kPowerOff;
            m.a = 1;  // the window could not be opened
            channel::setText(m.session, "cannot open a window: " + error);
            channel::send(t.socket, m);
            return;
        }
        title();
        openedMs_ = nowMs();
    }
    if (!presenter_->shown() && blank(view_) && nowMs() - openedMs_ < kFirstPictureMs) {
        dirty_ = true;  // the program is drawing its first page
        return;
    }
    presenter_->show(view_);
}

void Host::title() {
    if (stack_.empty() || !windowOpen()) return;
    std::string t = "ZENOBAR - " + stack_.back().name;
    // Our choice (quirk pointer-capture).
    if (captured_) t += " (Ctrl+Alt lets the pointer go)";
    presenter_->setTitle(t);
}

void Host::capture(bool on) {
    on = on && windowOpen() && graphicsShown();
    if (on == captured_) return;
    captured_ = presenter_->capture(on);
    if (captured_ != on) return;
    fracX_ = fracY_ = 0;
    if (!on && buttons_ != 0 && !stack_.empty()) {
        buttons_ = 0;
        sendTo(stack_.back(), Message::kButton, 0, 0);
    }
    title();
}

void Host::snapshot() {
    if (stack_.empty()) return void(snapshotWanted_ = false);
    const std::string& dir = config::get().snapDir;
    const std::string folder = dir.empty() ? "." : dir;
    std::string base = stack_.back().name;
    for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A page being drawn is taken once the program has drawn it (it says so, and the host
    // comes here again): F12 is never lost to a clock that ticks at that moment.
    bool graphics = false;
    if (!compose(graphics)) return;
    snapshotWanted_ = false;
    // The page as the program drew it, without the cursor.
    const Frame& f = *stack_.back().frame;
    std::vector<uint8_t> page = view_.pixels;
    if (!graphics) std::memcpy(page.data(), f.textPage, page.size());
    // The colours as the window shows them (the program's palette registers), so that a
    // snapshot's palette is the picture's.
    const Screen screen{page.data(), view_.widthPx, view_.heightPx,
                        graphics && f.colours == 2 ? 2 : 16, view_.palette};
    for (int n = 1; n < 10000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "-%04d.png", n);
        const std::string path = folder + "/" + base + name;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) continue;
        std::string error;
        if (writeSnapshot(path, screen, error))
            trace("snap " + path);
        else
            std::fprintf(stderr, "snapshot not written: %s\n", error.c_str());
        return;
    }
}

void Host::key(const Event& e) {
    if (e.altEnter) {
        if (!e.repeat) presenter_->toggleFullScreen();
        dirty_ = true;
        return;
    }
    if (e.f12) {
        if (!e.repeat) {
            snapshotWanted_ = true;
            snapshot();
        }
        return;
    }
    if (stack_.empty() || stack_.back().child) return;
    if (e.press) {
        if (const auto k = keymap::biosKey(*e.press))
            sendTo(stack_.back(), Message::kKey, k->code, k->scan);
        return;
    }
    // Plain characters as the keyboard's layout types them.
    for (const char ch : e.text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 32 && c < 127) sendTo(stack_.back(), Message::kKey, c, 0);
    }
}

// Host pixels to page pixels, keeping the fractions for the next motion.
void Host::motion(int xrel, int yrel) {
    const Rect& place = presenter_->place();
    if (!captured_ || place.w <= 0 || place.h <= 0 || stack_.empty()) return;
    fracX_ += static_cast<double>(xrel) * presenter_->pageWidth() / place.w;
    fracY_ += static_cast<double>(yrel) * presenter_->pageHeight() / place.h;
    const double wholeX = std::trunc(fracX_), wholeY = std::trunc(fracY_);
    fracX_ -= wholeX;
    fracY_ -= wholeY;
    if (wholeX != 0 || wholeY != 0)
        sendTo(stack_.back(), Message::kMotion, static_cast<int>(wholeX), static_cast<int>(wholeY));
}

void Host::button(int bit, bool down) {
    if (bit == 0 || stack_.empty() || stack_.back().child) return;
    buttons_ = down ? buttons_ | bit : buttons_ & ~bit;
    // A click released before the program looked still shows as pressed once
    // (quirk short-click-kept).
    sendTo(stack_.back(), Message::kButton, buttons_, down ? bit : 0);
}

// Closing the window ends the session: every program is powered off, the host is done
// (quirk closing-powers-off).
void Host::closed(const std::string& why) {
    powerOffAll(why);
    if (presenter_) presenter_->close();
    if (creatorFd_ >= 0) ::close(creatorFd_);
    creatorFd_ = -1;
    stack_.clear();  // the programs end on their own
    for (const int c : connections_) ::close(c);
    connections_.clear();
    served_ = true;
}

void Host::window(const Event& e) {
    switch (e.kind) {
        case Event::kClose:
            return closed("the window was closed");
        case Event::kFocusLost:
            capture(false);
            break;
        case Event::kRedraw:
            dirty_ = true;
            break;
        case Event::kModifier:
            if (e.ctrlAlt && captured_) capture(false);
            break;
        case Event::kKey:
            key(e);
            break;
        case Event::kMotion:
            motion(e.dx, e.dy);
            break;
        case Event::kButton:
            // The click that takes the pointer is the window's, not the program's.
            if (!captured_) {
                if (e.down) capture(true);
            } else {
                button(e.button, e.down);
            }
            break;
        default:
            break;
    }
}

}  // namespace console::window

namespace {

// Wall time (ms since 1970) at which process `pid` started, or -1.
int64_t startedMs(pid_t pid) {
    // (A line through the stream, which takes a failed read as the end: a process that ends
    // while it is read fails the read, which a buffer iterator would throw.)
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) return -1;
    std::istringstream fields(text.substr(nameEnd + 2));
    std::string field;
    for (int n = 3; n <= 22 && fields >> field; ++n)
        if (n == 22) {
            std::ifstream all("/proc/stat");
            for (std::string line; std::getline(all, line);)
                if (line.rfind("btime ", 0) == 0)
                    return std::stoll(line.substr(6)) * 1000 +
                           std::stoll(field) * 1000 / ::sysconf(_SC_CLK_TCK);
        }
    return -1;
}

// The session's first program: the pid in an id "<pid>-<start ms>", when that process is
// still the one that made the id (started just before it); else 0 (an id set by hand, or a
// stale one whose pid another process has now) (quirk stale-session-id).
pid_t creatorOf(const std::string& id) {
    constexpr int64_t kSlackMs = 10000;
    const size_t dash = id.find('-');
    if (dash == std::string::npos || dash == 0 || dash > 9 || id.size() - dash > 16) return 0;
    for (size_t i = 0; i < id.size(); ++i)
        if (i != dash && !std::isdigit(static_cast<unsigned char>(id[i]))) return 0;
    const pid_t pid = static_cast<pid_t>(std::stol(id.substr(0, dash)));
    const int64_t madeMs = std::stoll(id.substr(dash + 1));
    const int64_t childStartedMs = startedMs(pid);
    return childStartedMs >= 0 && std::llabs(madeMs - childStartedMs) < kSlackMs ? pid : 0;
}

}  // namespace

// zbwindow SOCKET SESSION: started by the first program of a session (see
// channel/attach.cpp) with the listening socket as descriptor 4; started by hand it makes the
// socket itself, and says so with a byte on descriptor 3 when that is open (quirk one-window).
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: zbwindow SOCKET SESSION (started by the session's programs)\n");
        return 2;
    }
    // One host a session: the lock beside the socket is held for the host's life; a second
    // host started at the same moment leaves, and its programs attach to the first.
    // Nothing the starting program had open stays open here (a lock of its caller held by a
    // host that outlives it would block the caller's next run).
    int type = 0, listens = 0;
    socklen_t size = sizeof type;
    const bool given = ::getsockopt(4, SOL_SOCKET, SO_TYPE, &type, &size) == 0 &&
                       type == SOCK_SEQPACKET &&
                       ::getsockopt(4, SOL_SOCKET, SO_ACCEPTCONN, &listens, &size) == 0 && listens;
    // Descriptor 3 is the caller's only when started by hand; a program that starts the host
    // may have anything there (its own output file), which is never written to
    // (quirk host-descriptor-3).
    const int ready = !given && ::fcntl(3, F_GETFD) >= 0 ? 3 : -1;
    if (given) ::close(3);
    ::syscall(SYS_close_range, given ? 5u : 4u, ~0u, 0u);
    const std::string lock = std::string(argv[1]) + ".lock";
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) return 0;
    console::window::Host host(argv[2], creatorOf(argv[2]));
    const int code = host.run(argv[1], given ? 4 : -1, ready);
    ::unlink(lock.c_str());
    return code;
}
