#include "platform/console/sdl/host.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/console/config.h"
#include "platform/console/console.h"
#include "platform/console/keymap.h"
#include "platform/console/sdl/keys.h"
#include "platform/console/snapshot.h"

namespace console::sdl {

using channel::Frame;
using channel::Message;

int Host::run(const std::string& path, int ready_fd) {
    std::string error;
    if (SDL_Init(SDL_INIT_EVENTS) != 0 || !listener_.start(path, creator_, error)) {
        std::fprintf(stderr, "zbwindow: %s\n", error.empty() ? SDL_GetError() : error.c_str());
        return 1;
    }
    if (ready_fd >= 0) {
        const char byte = 1;
        if (::write(ready_fd, &byte, 1) != 1) return 1;
        ::close(ready_fd);
    }
    // Draw into the window's own surface: the display's shared memory on X11, never a
    // renderer whose OpenGL context a machine without a GPU draws on the CPU.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!video_) video_error_ = SDL_GetError();
    if (creator_ <= 0) creator_alive_ = false;
    SDL_Event e;
    while (!finished()) {
        // An open sound device is let go after a while of silence: wake up to see to it.
        if (SDL_WaitEventTimeout(&e, speaker_.isOpen() ? 1000 : -1) == 0) {
            speaker_.idle();
            continue;
        }
        do {
            if (e.type == listener_.eventType()) {
                auto* h = static_cast<Heard*>(e.user.data1);
                heard(*h);
                delete h;
            } else {
                window(e);
            }
        } while (!finished() && SDL_PollEvent(&e) != 0);
        present();
        speaker_.idle();
    }
    speaker_.close();
    presenter_.close();
    ::unlink(path.c_str());
    return 0;
}

bool Host::finished() const {
    return served_ && stack_.empty() && !creator_alive_;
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

void Host::heard(Heard& h) {
    if (h.kind == Heard::kCreatorGone) {
        creator_alive_ = false;
        return;
    }
    if (h.kind == Heard::kGone) return bye(h.socket, false);
    const Message& m = h.message;
    if (m.type == Message::kHello) return hello(h.socket, m, h.fd);
    if (h.fd >= 0) ::close(h.fd);
    Program* p = find(h.socket);
    if (p == nullptr) return;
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
            bye(h.socket, true);
            break;
        default:
            break;
    }
}

void Host::hello(int socket, const Message& m, int fd) {
    Frame* frame = nullptr;
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size == static_cast<off_t>(sizeof(Frame))) {
        void* memory = ::mmap(nullptr, sizeof(Frame), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (memory != MAP_FAILED) frame = static_cast<Frame*>(memory);
    }
    if (fd >= 0) ::close(fd);
    // Only a program of this session, speaking this channel, is served.
    if (frame == nullptr || frame->magic != Frame::kMagic || frame->version != channel::kVersion ||
        channel::text(m.session) != session_ || find(socket) != nullptr) {
        if (frame != nullptr) ::munmap(frame, sizeof(Frame));
        ::shutdown(socket, SHUT_RDWR);
        return;
    }
    // The newcomer's text screen is the one the program below it shows.
    if (const Program* below = top()) {
        std::memcpy(frame->handed_cells, below->frame->text_cells, sizeof frame->handed_cells);
        frame->handed_column = below->frame->text_column;
        frame->handed_row = below->frame->text_row;
        frame->handed.fetch_add(1);
    }
    frame->window_open = presenter_.isOpen() ? 1 : 0;
    capture(false);
    stack_.push_back(Program{socket, channel::text(m.name), frame, false});
    served_ = true;
    Message welcome;
    welcome.type = Message::kWelcome;
    channel::setText(welcome.session, session_);
    channel::send(socket, welcome);
    dirty_ = true;
    title();
}

// A program ends (`said`: with kBye, its text screen for the one below) or has gone.
void Host::bye(int socket, bool said) {
    const auto it = std::find_if(stack_.begin(), stack_.end(),
                                 [&](const Program& p) { return p.socket == socket; });
    if (it == stack_.end()) {
        if (!said) ::close(socket);
        return;
    }
    const bool wasTop = &*it == top();
    if (said && it != stack_.begin()) {
        Frame& below = *std::prev(it)->frame;
        std::memcpy(below.handed_cells, it->frame->text_cells, sizeof below.handed_cells);
        below.handed_column = it->frame->text_column;
        below.handed_row = it->frame->text_row;
        below.handed.fetch_add(1);
    }
    if (said) sendTo(*it, Message::kByeDone);
    if (wasTop) speaker_.off();
    ::munmap(it->frame, sizeof(Frame));
    const int s = it->socket;
    stack_.erase(it);
    if (!said) ::close(s);  // after kBye the program closes; its end comes as kGone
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

bool Host::graphicsShown() const {
    return !stack_.empty() && stack_.back().frame->graphics && !stack_.back().child;
}

// The top program's visible page as the window is to show it.
void Host::compose() {
    const Frame& f = *stack_.back().frame;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const uint32_t seq = f.seq.load();
        if (seq & 1) continue;  // being written: its kFrame follows
        const bool graphics = f.graphics && !stack_.back().child;
        const int w =
            graphics ? std::clamp<int>(f.width_px, 1, Frame::kMaxWidth_px) : TextScreen::kWidth_px;
        const int h = graphics ? std::clamp<int>(f.height_px, 1, Frame::kMaxHeight_px)
                               : TextScreen::kHeight_px;
        view_.width_px = w;
        view_.height_px = h;
        view_.pixels.assign(graphics ? f.page : f.text_page,
                            (graphics ? f.page : f.text_page) + static_cast<size_t>(w) * h);
        if (graphics) {
            for (int i = 0; i < 16; ++i)
                view_.palette[i] = Rgb{f.palette[i][0], f.palette[i][1], f.palette[i][2]};
        } else {
            for (int i = 0; i < 16; ++i) view_.palette[i] = kPalette16[static_cast<size_t>(i)];
            // The cursor: the cell's bottom line, as the text mode's default cursor shape.
            const int column = std::clamp<int>(f.cursor_column, 0, TextScreen::kColumns - 1);
            const int row = std::clamp<int>(f.cursor_row, 0, TextScreen::kRows - 1);
            uint8_t* line = view_.pixels.data() +
                            static_cast<size_t>(row * TextScreen::kCell_px + 7) * w +
                            column * TextScreen::kCell_px;
            std::fill(line, line + TextScreen::kCell_px, TextScreen::kForeground);
        }
        if (f.seq.load() == seq) return;
    }
}

void Host::present() {
    if (!dirty_ || stack_.empty()) return;
    Program& t = stack_.back();
    if (!presenter_.isOpen()) {
        if (!t.frame->graphics) return;  // the window comes up with the first page
        std::string error = video_error_;
        if (!video_ || !presenter_.open("ZENOBAR - " + t.name, t.frame->width_px, error)) {
            Message m;
            m.type = Message::kPowerOff;
            channel::setText(m.session, "cannot open a window: " + error);
            channel::send(t.socket, m);
            dirty_ = false;
            return;
        }
        SDL_StartTextInput();
        for (const Program& p : stack_) p.frame->window_open = 1;
        sendTo(t, Message::kWindowOpen);
        title();
    }
    dirty_ = false;
    compose();
    presenter_.show(view_);
}

void Host::title() {
    if (stack_.empty() || !presenter_.isOpen()) return;
    std::string t = "ZENOBAR - " + stack_.back().name;
    if (captured_) t += " (Ctrl+Alt lets the pointer go)";
    presenter_.setTitle(t);
}

void Host::capture(bool on) {
    on = on && presenter_.isOpen() && graphicsShown();
    if (on == captured_) return;
    captured_ = on;
    frac_x_ = frac_y_ = 0;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
    if (!on && buttons_ != 0 && !stack_.empty()) {
        buttons_ = 0;
        sendTo(stack_.back(), Message::kButton, 0, 0);
    }
    title();
}

void Host::snapshot() {
    if (stack_.empty() || view_.pixels.empty()) return;
    const std::string& dir = config::get().snap_dir;
    const std::string folder = dir.empty() ? "." : dir;
    std::string base = stack_.back().name;
    for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The page as the program drew it, without the cursor.
    compose();
    std::vector<uint8_t> page = view_.pixels;
    const Frame& f = *stack_.back().frame;
    if (!graphicsShown()) std::memcpy(page.data(), f.text_page, page.size());
    const Screen screen{page.data(), view_.width_px, view_.height_px,
                        graphicsShown() && f.colours == 2 ? 2 : 16, view_.palette};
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

void Host::keyDown(const SDL_KeyboardEvent& e) {
    const SDL_Keysym& k = e.keysym;
    const bool alt = (k.mod & KMOD_ALT) != 0, ctrl = (k.mod & KMOD_CTRL) != 0;
    // Ctrl+Alt: pressing the second of the two lets the pointer go.
    const bool modifier =
        k.sym == SDLK_LCTRL || k.sym == SDLK_RCTRL || k.sym == SDLK_LALT || k.sym == SDLK_RALT;
    if (modifier) {
        if (alt && ctrl && captured_) capture(false);
        return;
    }
    if ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && alt) {
        if (!e.repeat) presenter_.toggleFullScreen();
        dirty_ = true;
        swallow_text_ = true;
        return;
    }
    if (k.sym == SDLK_F12 && (k.mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT)) == 0) {
        if (!e.repeat) snapshot();
        swallow_text_ = true;
        return;
    }
    const auto press = hostPress(k);
    // Plain characters come as text input, which knows the keyboard's layout.
    swallow_text_ =
        press.has_value() && !(press->key == keymap::HostKey::kChar && !press->ctrl && !press->alt);
    if (!swallow_text_ || stack_.empty() || stack_.back().child) return;
    if (const auto key = keymap::biosKey(*press))
        sendTo(stack_.back(), Message::kKey, key->code, key->scan);
}

void Host::typed(const char* text) {
    if (swallow_text_) {
        swallow_text_ = false;
        return;
    }
    if (stack_.empty() || stack_.back().child) return;
    for (const char* p = text; *p != 0; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 32 && c < 127) sendTo(stack_.back(), Message::kKey, c, 0);
    }
}

// Host pixels to page pixels, keeping the fractions for the next motion.
void Host::motion(int xrel, int yrel) {
    const Rect& place = presenter_.place();
    if (!captured_ || place.w <= 0 || place.h <= 0 || stack_.empty()) return;
    frac_x_ += static_cast<double>(xrel) * presenter_.pageWidth() / place.w;
    frac_y_ += static_cast<double>(yrel) * presenter_.pageHeight() / place.h;
    const double whole_x = std::trunc(frac_x_), whole_y = std::trunc(frac_y_);
    frac_x_ -= whole_x;
    frac_y_ -= whole_y;
    if (whole_x != 0 || whole_y != 0)
        sendTo(stack_.back(), Message::kMotion, static_cast<int>(whole_x),
               static_cast<int>(whole_y));
}

void Host::button(Uint8 which, bool down) {
    const int bit = which == SDL_BUTTON_LEFT ? 1 : which == SDL_BUTTON_RIGHT ? 2 : 0;
    if (bit == 0 || stack_.empty() || stack_.back().child) return;
    buttons_ = down ? buttons_ | bit : buttons_ & ~bit;
    // A click released before the program looked still shows as pressed once.
    sendTo(stack_.back(), Message::kButton, buttons_, down ? bit : 0);
}

void Host::window(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:  // closing the window comes first as its own event; this is a signal
            powerOffAll("stopped by a signal");
            presenter_.close();
            creator_alive_ = false;
            stack_.clear();
            served_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    powerOffAll("the window was closed");
                    presenter_.close();
                    creator_alive_ = false;
                    stack_.clear();  // the programs end on their own; the host is done
                    served_ = true;
                    return;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    capture(false);
                    break;
                default:
                    break;
            }
            presenter_.invalidate();  // exposed, resized, shown: draw again
            dirty_ = true;
            break;
        case SDL_KEYDOWN:
            keyDown(e.key);
            break;
        case SDL_TEXTINPUT:
            typed(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            motion(e.motion.xrel, e.motion.yrel);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The click that takes the pointer is the window's, not the program's.
            if (!captured_) {
                if (e.type == SDL_MOUSEBUTTONDOWN) capture(true);
            } else {
                button(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        default:
            break;
    }
}

}  // namespace console::sdl

namespace {

// Wall time (ms since 1970) at which process `pid` started, or -1.
int64_t startedMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t name_end = text.rfind(')');
    if (name_end == std::string::npos) return -1;
    std::istringstream fields(text.substr(name_end + 2));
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
// stale one whose pid another process has now).
pid_t creatorOf(const std::string& id) {
    constexpr int64_t kSlack_ms = 10000;
    const size_t dash = id.find('-');
    if (dash == std::string::npos || dash == 0 || dash > 9 || id.size() - dash > 16) return 0;
    for (size_t i = 0; i < id.size(); ++i)
        if (i != dash && !std::isdigit(static_cast<unsigned char>(id[i]))) return 0;
    const pid_t pid = static_cast<pid_t>(std::stol(id.substr(0, dash)));
    const int64_t made_ms = std::stoll(id.substr(dash + 1));
    const int64_t started_ms = startedMs(pid);
    return started_ms >= 0 && std::llabs(made_ms - started_ms) < kSlack_ms ? pid : 0;
}

}  // namespace

// zbwindow SOCKET SESSION: started by the first program of a session (see
// channel/attach.cpp), with descriptor 3 the pipe on which it says that it listens.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: zbwindow SOCKET SESSION (started by the session's programs)\n");
        return 2;
    }
    // One host a session: the lock beside the socket is held for the host's life; a second
    // host started at the same moment leaves, and its programs attach to the first.
    const std::string lock = std::string(argv[1]) + ".lock";
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) return 0;
    const int ready = ::fcntl(3, F_GETFD) >= 0 ? 3 : -1;
    console::sdl::Host host(argv[2], creatorOf(argv[2]));
    const int code = host.run(argv[1], ready);
    ::unlink(lock.c_str());
    SDL_Quit();
    return code;
}
