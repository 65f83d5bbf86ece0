// The scripted session's state, shared by every program of one session: where the script
// stands, the virtual clock, the keyboard buffer, the mouse and the text screen. It lives in a
// small file of the session (session::filePath) mapped into each program's memory, so that
// a program that starts another and waits for it sees what the child left without any hand-over;
// the programs of a session never run at the same time.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console/console.h"
#include "platform/console/textscreen.h"

namespace console::headless {

struct SharedState {
    static constexpr uint32_t kMagic = 0x5A42534Eu;  // "ZBSN"
    static constexpr uint32_t kVersion = 2;
    static constexpr int kKeyCapacity = 64;
    static constexpr int kTextCells = TextScreen::kColumns * TextScreen::kRows;

    uint32_t magic = 0, version = 0;
    char session[128] = {};
    char script[1024] = {};  // the script's full path
    uint32_t next = 0;       // index of the script's next command
    int64_t waitLeftMs = 0;  // of the `wait` in progress
    int64_t elapsedMs = 0;   // virtual time of the session
    int32_t buttons = 0;
    int32_t motionDx = 0, motionDy = 0;
    uint32_t keyCount = 0;
    Key keys[kKeyCapacity] = {};
    // The text screen as the last program that handed over left it (one screen per machine).
    uint32_t textKept = 0;
    int32_t textColumn = 0, textRow = 0;
    uint8_t textCells[kTextCells] = {};
};

// Maps the state of this session for `script` (a full path). A new session, or one that
// stood in another script, starts at the script's first command (the clock keeps running).
// Null with `error` set when the file cannot be made.
SharedState* mapState(const std::string& script, std::string& error);
// Lets go of the mapping; `remove` deletes the file (the session's maker at its end).
void releaseState(SharedState* state, bool remove);

}  // namespace console::headless
