// The window console as a program of the session sees it: the session's window belongs to the
// host (zbwindow, see protocol.h); this program attaches to it at its start and from then on
// hands it its frames and tones and takes keys, motion and buttons from it. Until a program of
// the session shows a page there is no window: text goes to standard output only and a text
// program reads the terminal. A stop signal powers the program off as closing the window does.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <thread>
#include <vector>

#include "platform/console/backend.h"
#include "platform/console/channel/attach.h"
#include "platform/console/config.h"
#include "platform/console/front.h"
#include "platform/console/session.h"

namespace console::backend {
namespace {

using channel::Frame;
using channel::Message;

// A changed page goes to the host at most this often while the program keeps drawing or
// polling; a program that goes to wait always sends it first.
constexpr int64_t kFrameIntervalMs = 8;
// Keys that the program has not read yet (the BIOS buffer held 15).
constexpr size_t kKeyBuffer = 32;
// Button changes kept for reads to come; past them the reads show the buttons as they are.
constexpr size_t kButtonChanges = 8;
constexpr int kByeWaitMs = 1000;
constexpr int kWindowWaitMs = 10000;
// The host waits half a second at most for the compositor's token; this is for the host itself.
constexpr int kTokenWaitMs = 2000;
constexpr size_t kTokenMax = 4096;

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

class WindowClient final : public Backend {
  public:
    WindowClient() {
        std::string error;
        if (!channel::attach(session::id(), programName(), config::get().windowHost, link_,
                             error)) {
            why_ = error;
            return;
        }
        catchStops();
        takeHandedText();
        send(Message::kFrame);
    }

    // The first page of the session opens the window; the program goes on once it is open,
    // as a mode change returned with the screen ready.
    void pageShown() override {
        if (link_.frame == nullptr) failedToShow("cannot open a window: " + why_);
        changed(true);
        if (windowOpen()) return;
        flush();
        const int64_t until = nowMs() + kWindowWaitMs;
        while (!windowOpen() && nowMs() < until) {
            pollfd p{link_.socket, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(until - nowMs()));
            pump();
        }
        if (!windowOpen()) failedToShow("cannot open a window: the window host does not answer");
    }
    void pageChanged() override { changed(false); }
    void textShown() override { changed(true); }
    void textChanged() override {
        textDirty_ = true;
        changed(false);
    }

    bool keyWaiting() override {
        pump();
        flushIfDue();
        return !keys_.empty();
    }

    Key readKey() override {
        if (!windowOpen()) powerOff("no keyboard: no window is open");
        while (keys_.empty()) waitEvent(1000);
        const Key key = keys_.front();
        keys_.pop_front();
        return key;
    }

    MouseState mouseState() override {
        pump();
        if (shown_.empty()) return MouseState{windowOpen(), buttons_};
        const int buttons = shown_.front();
        shown_.pop_front();
        return MouseState{windowOpen(), buttons};
    }

    bool mousePresent() const override { return windowOpen(); }

    void takeMotion(int& dx, int& dy) override {
        pump();
        dx = motionDx_;
        dy = motionDy_;
        motionDx_ = motionDy_ = 0;
    }

    void waitEvent(int timeoutMs) override {
        timeoutMs = std::max(0, timeoutMs);
        if (link_.socket < 0) return sleepMs(timeoutMs);
        flush();
        pollfd p{link_.socket, POLLIN, 0};
        ::poll(&p, 1, timeoutMs);
        pump();
    }

    void toneOn(int frequencyHz) override { send(Message::kTone, frequencyHz); }
    void toneOff() override { send(Message::kTone, 0); }
    void delayMs(int ms) override {
        flush();
        sleepMs(ms);
    }

    int64_t elapsedMs() override { return session::wallNowMs() - session::startWallMs(); }

    Capabilities capabilities() const override {
        const bool open = windowOpen();
        return Capabilities{false, open, open};
    }

    // The child takes the screen over; what it leaves on the text screen comes back.
    void runningChild(bool starting) override {
        if (link_.frame == nullptr) return;
        if (starting) {
            flush();
            keepText();
            send(Message::kChild, 1);
            return;
        }
        send(Message::kChild, 0);
        takeHandedText();
        keys_.clear();
        buttons_ = 0;
        shown_.clear();
        motionDx_ = motionDy_ = 0;
        changed(true);
        pump();  // the window may have been closed meanwhile
    }

    // Asked on this program's own connection, so that only a program of the session is
    // answered; keys and clicks that come meanwhile are kept as always.
    std::string activationToken(const std::string& appId) override {
        if (!windowOpen()) return "";
        Message m;
        m.type = Message::kTokenWanted;
        // (An app id too long for the message goes without: the token is still one.)
        if (appId.size() <= channel::kTokenPiece) channel::setText(m.session, appId);
        flush();
        if (!channel::send(link_.socket, m)) return "";
        token_.clear();
        tokenDone_ = false;
        const int64_t until = nowMs() + kTokenWaitMs;
        while (!tokenDone_ && nowMs() < until) {
            pollfd p{link_.socket, POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(until - nowMs()));
            pump();
        }
        const std::string token = tokenDone_ && token_.size() <= kTokenMax ? token_ : "";
        token_.clear();
        return token;
    }

    void shutdown() override {
        if (link_.frame == nullptr) return;
        ending_ = true;
        flush();
        keepText();
        if (send(Message::kBye)) {
            // The host hands the text screen on before it answers.
            Message m;
            const int64_t until = nowMs() + kByeWaitMs;
            pollfd p{link_.socket, POLLIN, 0};
            while (nowMs() < until && ::poll(&p, 1, static_cast<int>(until - nowMs())) == 1) {
                const int r = channel::receive(link_.socket, m);
                if (r == 0 || (r == 1 && m.type == Message::kByeDone)) break;
            }
        }
        channel::detach(link_);
    }

  private:
    bool windowOpen() const { return link_.frame != nullptr && link_.frame->windowOpen != 0; }

    static void sleepMs(int ms) {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

    bool send(Message::Type type, int a = 0) {
        if (link_.socket < 0) return false;
        Message m;
        m.type = type;
        m.a = a;
        return channel::send(link_.socket, m);
    }

    void changed(bool whole) {
        dirty_ = true;
        if (whole) textDirty_ = true;
        flushIfDue();
    }

    void flushIfDue() {
        if (dirty_ && nowMs() - lastFlushMs_ >= kFrameIntervalMs) flush();
    }

    // The visible page into the frame, and word to the host.
    void flush() {
        if (!dirty_ || link_.frame == nullptr) return;
        dirty_ = false;
        lastFlushMs_ = nowMs();
        Frame& f = *link_.frame;
        const front::Display& d = front::display();
        f.seq.fetch_add(1);
        const bool page =
            d.graphics && d.page.pixels != nullptr && d.page.widthPx > 0 && d.page.heightPx > 0;
        f.graphics = page ? 1 : 0;
        if (page) {
            const int w = std::min(d.page.widthPx, Frame::kMaxWidthPx);
            const int h = std::min(d.page.heightPx, Frame::kMaxHeightPx);
            for (int y = 0; y < h; ++y)
                std::memcpy(f.page + static_cast<size_t>(y) * w,
                            d.page.pixels + static_cast<size_t>(y) * d.page.widthPx,
                            static_cast<size_t>(w));
            f.widthPx = w;
            f.heightPx = h;
            f.colours = d.page.colours;
            for (int i = 0; i < 16; ++i) {
                const Rgb c = shownColour(d.page, static_cast<uint8_t>(i));
                f.palette[i][0] = c.r;
                f.palette[i][1] = c.g;
                f.palette[i][2] = c.b;
            }
        }
        if (textDirty_) {
            textDirty_ = false;
            d.text.render(textPixels_, false);
            std::memcpy(f.textPage, textPixels_.data(), sizeof f.textPage);
        }
        f.cursorColumn = d.text.cursorColumn();
        f.cursorRow = d.text.cursorRow();
        f.seq.fetch_add(1);
        send(Message::kFrame);
    }

    void keepText() {
        Frame& f = *link_.frame;
        const TextScreen& text = front::display().text;
        std::copy(text.cells().begin(), text.cells().end(), f.textCells);
        f.textColumn = text.cursorColumn();
        f.textRow = text.cursorRow();
    }

    // The text screen as the program before this one (or this one's child) left it.
    void takeHandedText() {
        const Frame& f = *link_.frame;
        const uint32_t handed = f.handed.load();
        if (handed == handedSeen_) return;
        handedSeen_ = handed;
        front::display().text.restore(f.handedCells, f.handedColumn, f.handedRow);
        textDirty_ = dirty_ = true;
    }

    void pump() {
        if (stopRequested() && !ending_) powerOff("stopped by a signal");
        if (link_.socket < 0 || ending_) return;
        Message m;
        for (;;) {
            const int r = channel::receive(link_.socket, m);
            if (r < 0) return;
            if (r == 0) {
                channel::detach(link_);
                powerOff("the session's window has gone");
            }
            switch (m.type) {
                case Message::kKey:
                    if (keys_.size() < kKeyBuffer)
                        keys_.push_back(Key{static_cast<uint8_t>(m.a), static_cast<uint8_t>(m.b)});
                    break;
                case Message::kMotion:
                    motionDx_ += m.a;
                    motionDy_ += m.b;
                    break;
                case Message::kButton:
                    // Each press and each release is shown to one read of the buttons, in
                    // turn: a click between two reads still shows as down once, and the two
                    // clicks of a double click as two presses however late the program reads
                    // (quirk short-click-kept).
                    buttons_ = m.a;
                    if (shown_.size() < kButtonChanges) shown_.push_back(m.a | m.b);
                    break;
                case Message::kToken:
                    tokenDone_ = channel::takeTokenPiece(m, token_);
                    if (token_.size() > kTokenMax) token_.resize(kTokenMax + 1);  // too long: none
                    break;
                case Message::kPowerOff:
                    if (m.a == 1) failedToShow(channel::text(m.session));
                    powerOff(channel::text(m.session));
                default:
                    break;
            }
        }
    }

    channel::Attachment link_;
    std::string why_;  // why there is no window host
    std::deque<Key> keys_;
    std::string token_;  // the pieces of an activation token so far
    bool tokenDone_ = false;
    std::vector<uint8_t> textPixels_;
    bool dirty_ = true, textDirty_ = true, ending_ = false;
    int64_t lastFlushMs_ = 0;
    uint32_t handedSeen_ = 0;
    int buttons_ = 0, motionDx_ = 0, motionDy_ = 0;
    std::deque<int> shown_;  // the button changes no read has shown yet
};

}  // namespace

std::unique_ptr<Backend> makeWindowClient() {
    return std::make_unique<WindowClient>();
}

}  // namespace console::backend
