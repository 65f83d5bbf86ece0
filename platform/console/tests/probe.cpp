// A small program of the console's own for tests: it polls the console as the suite's programs
// do and reports on standard output what it sees.
//   probe NAME [text] [exit=N]
// Graphics (default): opens a 640x350 page of 16 colours, then polls: motion (mouse function
// 11), a key, the buttons (function 3); a poll that finds nothing waits 10 ms. Each event is one
// line: "key CODE SCAN", "motion DX DY", "buttons B". Keys: q ends with exit code N;
// c runs a child probe (in the folder /, in text mode when the parent is) and reports
// "child CODE"; t plays a 440 Hz tone for 100 ms; x goes back to text mode and writes "hello";
// b spins polling keys without waiting; w spins waiting 0 ms; s says "busy" and reads nothing
// for a second; n prints the clock; p prints the process id; a digit fills
// the page with colour <digit>. Text: reads keys with readKey, same keys.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/mouse/mouse.h"

extern char** environ;

namespace {

std::string g_self;
std::vector<uint8_t> g_page(640 * 350, 0);
int g_exit = 0;

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void runChild() {
    // The child starts in text mode when the parent is in it.
    const char* argv[] = {g_self.c_str(), "CHILD", "exit=7",
                          console::screenOpen() ? nullptr : "text", nullptr};
    console::runningChild(true);
    // The child runs in another folder, as a DOS program started elsewhere would.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, "/");
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, g_self.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) ==
        0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    console::runningChild(false);
    say("child " + std::to_string(WEXITSTATUS(status)));
}

// Acts on one key; true when it was the key that ends the program.
void onKey(const console::Key& key, bool graphics) {
    say("key " + std::to_string(key.code) + " " + std::to_string(key.scan));
    switch (key.code) {
        case 'q':
            console::endProgram(g_exit);
        case 'c':
            runChild();
            break;
        case 't':
            console::toneOn(440);
            console::delayMs(100);
            console::toneOff();
            break;
        case 'x':
            console::closeScreen();
            console::writeText("hello\r\n");
            break;
        case 'b':
            while (!console::keyWaiting()) {
            }
            break;
        case 'w':
            // Spins "waiting" no time, for a while.
            for (int i = 0; i < 5000000 && !console::keyWaiting(); ++i) console::waitEvent(0);
            say("spun");
            break;
        case 's':
            say("busy");
            ::sleep(1);
            break;
        case 'n':
            say("clock " + std::to_string(console::clockMs()));
            break;
        case 'p':
            say("pid " + std::to_string(::getpid()));
            break;
        default:
            if (graphics && key.code >= '0' && key.code <= '9') {
                std::memset(g_page.data(), key.code - '0', g_page.size());
                console::screenChanged();
            }
    }
}

void graphicsLoop() {
    console::openScreen(console::Screen{g_page.data(), 640, 350, 16});
    mouse::Regs regs;
    regs.ax = 0;
    mouse::mouseCall(regs);
    say("mouse " + std::to_string(regs.ax) + " " + std::to_string(regs.bx));
    int buttons = 0;
    for (;;) {
        bool found = false;
        regs = mouse::Regs{11, 0, 0, 0};
        mouse::mouseCall(regs);
        if (regs.cx != 0 || regs.dx != 0) {
            say("motion " + std::to_string(regs.cx) + " " + std::to_string(regs.dx));
            found = true;
        }
        if (console::keyWaiting()) {
            onKey(console::readKey(), console::screenOpen());
            found = true;
        }
        regs = mouse::Regs{3, 0, 0, 0};
        mouse::mouseCall(regs);
        if (regs.bx != buttons) {
            buttons = regs.bx;
            say("buttons " + std::to_string(buttons) + " at " + std::to_string(regs.cx) + " " +
                std::to_string(regs.dx));
            found = true;
        }
        if (!found) console::waitEvent(10);
    }
}

}  // namespace

int main(int argc, char** argv) {
    g_self = argv[0];
    bool text = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "text") == 0) text = true;
        if (std::strncmp(argv[i], "exit=", 5) == 0) g_exit = std::atoi(argv[i] + 5);
    }
    console::beginProgram(argc > 1 ? argv[1] : "PROBE", "");
    say("start " + std::string(argc > 1 ? argv[1] : "PROBE") + " clock " +
        std::to_string(console::clockMs()));
    if (!text) graphicsLoop();
    for (;;) onKey(console::readKey(), false);
}
