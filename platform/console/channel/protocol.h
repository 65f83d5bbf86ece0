// The channel between the programs of a session and the session's window host (zbwindow).
//
// One host process owns the window for the whole session, as one DOS screen served every
// program. It listens on a Unix socket whose name follows from the session's id (path()), in
// the session's folder of this user's alone (session::folder; one handed down through the
// environment is taken only when it is that): a program of the session needs nothing else to
// find it, and a program attaches only to a host of the same user that answers with its own
// session's id.
//
// Attaching. Every program of a session in the window console attaches at its start: it
// connects, and when nobody listens (it is the first, or the host has gone) it makes the
// socket, starts the host on it and connects at once (the connection waits in the socket's
// queue while the host starts). It sends kHello with a memory file holding its Frame; the
// host answers kWelcome, which a program that found the host waits for (and checks) before it
// goes on. The window itself opens when a program first shows a page.
//
// Screens. The host keeps the attached programs as a stack, latest on top: the top program's
// screen is shown and takes the keys and the mouse. A program that runs a child says so
// (kChild); while its child runs it shows its text screen and takes no input, and a DOS child
// attaches on top of it. The text screen travels: the host copies the top program's text into a
// newcomer's frame, and a leaving program's (kBye) back into the program below.
//
// Frames. A program writes its visible page into its Frame (graphics page with palette, or the
// text screen drawn as 640x200), then sends kFrame; the host copies what changed from there.
// The host writes only the host's part. Input comes as kKey, kMotion and kButton; kPowerOff
// ends the program (window closed). A closed socket means the host has gone: the program is
// powered off.
//
// Raising. A second start of the launcher on a menu whose session runs connects to that
// session's host and sends kRaise alone (no kHello): the host brings its window to the front
// and gives it the focus, through the window system's own request.
//
// Activation tokens. A program about to start a host program beside the menu asks for one
// (kTokenWanted, with the program's desktop app id): only the window has what a Wayland
// compositor needs to let the new program take the focus (its surface and the serial of the
// user's last key or click). The host answers with the token in pieces of kTokenPiece
// characters (kToken, `a` = 1 while more follows); an empty last piece alone is no token.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/console/textscreen.h"

namespace console::channel {

constexpr uint32_t kVersion = 1;

struct Frame {
    static constexpr uint32_t kMagic = 0x5A424652u;  // "ZBFR"
    static constexpr int kMaxWidthPx = 1024, kMaxHeightPx = 768;
    static constexpr int kTextCells = TextScreen::kColumns * TextScreen::kRows;

    uint32_t magic = kMagic, version = kVersion;

    // The program's part.
    std::atomic<uint32_t> seq{0};  // odd while the program writes the pages below
    int32_t graphics = 0;          // the graphics page is shown (else the text page)
    int32_t widthPx = 0, heightPx = 0;
    int32_t colours = 16;  // of the graphics page: 2 or 16
    uint8_t palette[16][3] = {};
    int32_t cursorColumn = 0, cursorRow = 0;
    // The text screen as the program handed it on (when it starts a child, and when it ends).
    uint8_t textCells[kTextCells] = {};
    int32_t textColumn = 0, textRow = 0;

    // The host's part.
    std::atomic<uint32_t> windowOpen{0};
    std::atomic<uint32_t> handed{0};  // counts text screens the host put into handedCells
    uint8_t handedCells[kTextCells] = {};
    int32_t handedColumn = 0, handedRow = 0;

    uint8_t page[kMaxWidthPx * kMaxHeightPx] = {};
    uint8_t textPage[TextScreen::kWidthPx * TextScreen::kHeightPx] = {};
};

struct Message {
    enum Type : uint32_t {
        kHello = 1,    // program: a = pid, name, session; the Frame's memory file comes with it
        kWelcome,      // host: session
        kFrame,        // program: its Frame changed
        kTone,         // program: a = frequency (0 silent)
        kChild,        // program: a = 1 a child starts, 0 it has ended
        kBye,          // program: it ends (its text screen is in textCells)
        kByeDone,      // host: the text screen went to the program below
        kKey,          // host: a = code, b = scan
        kMotion,       // host: a = dx, b = dy (page pixels)
        kButton,       // host: a = buttons held, b = buttons pressed since the last one
        kPowerOff,     // host: session = why; a = 1 when the window could not be opened
        kWindowOpen,   // host: the window is open (the answer to the first page)
        kRaise,        // launcher, on a connection of its own: session; the window to the front
        kTokenWanted,  // program: session = the app id ("" for none); an activation token
        kToken,        // host: session = a piece of the token; a = 1 while more follows
    };
    uint32_t type = 0;
    int32_t a = 0, b = 0;
    char name[32] = {};
    char session[84] = {};
};
static_assert(sizeof(Message) == 128);
constexpr size_t kTokenPiece = sizeof(Message::session) - 1;

void setText(char* to, size_t size, const std::string& from);
template <size_t N>
void setText(char (&to)[N], const std::string& from) {
    setText(to, N, from);
}
template <size_t N>
std::string text(const char (&from)[N]) {
    size_t n = 0;
    while (n < N && from[n] != 0) ++n;
    return std::string(from, n);
}

// An activation token sent in pieces (kToken), "" as one empty piece; false when the peer
// could not be written to. takeTokenPiece adds a piece to `token`; true when it was the last.
bool sendToken(int socket, const std::string& token);
bool takeTokenPiece(const Message& m, std::string& token);

// The host's socket for session `id`, in the session's folder; empty with `error` when there
// is none to be had.
std::string path(const std::string& id, std::string& error);

// A connection to the host socket `where` (a host's, or nobody's: -1 with errno
// ECONNREFUSED when none listens there any more).
int connectTo(const std::string& where);

// One message on a socket, with a file descriptor when `fd` >= 0. Never raises SIGPIPE.
bool send(int socket, const Message& m, int fd = -1);
// One message; `fd` gets a descriptor that came with it (else -1). Returns 1, 0 when the peer
// has gone or sent what is none of ours (`why` then says what, when given), -1 when nothing is
// there (non-blocking) or on error (errno).
int receive(int socket, Message& m, int* fd = nullptr, bool wait = false,
            std::string* why = nullptr);

}  // namespace console::channel
