// The pacing of a program's input poll: a poll that found nothing (no key, no motion, no press
// or release of a button) lets the next poll begin with a sleep until the next input event, so
// an idle program uses no CPU. The sleep comes at the start of the next poll rather than at the
// end of this one, so that what this poll read is acted on before the program sleeps. A button
// held still is no input; a press or a release is (quirk button-change-no-sleep).
#pragma once

#include "platform/console/console.h"

namespace bios {

struct IdlePoll {
    bool idleBefore = false;  // the last poll found nothing
    int buttonsBefore = 0;    // the buttons the last poll saw

    // At the start of a poll: sleeps up to `waitMs` for input when the last poll found none.
    void begin(int waitMs) const {
        if (idleBefore) console::waitEvent(waitMs);
    }
    // At the end of a poll, with what it found.
    void end(bool keyRead, bool moved, int buttons) {
        const bool buttonsChanged = buttons != buttonsBefore;
        buttonsBefore = buttons;
        idleBefore = !keyRead && !moved && !buttonsChanged;
    }
};

}  // namespace bios
