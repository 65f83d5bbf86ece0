// The PC speaker on the console's sound (a square wave in a window, a trace line headless).
#include "platform/speaker/speaker.h"

#include "platform/console/console.h"

namespace speaker {

void sound(int frequencyHz) {
    console::toneOn(frequencyHz);
}
void noSound() {
    console::toneOff();
}
void delay(int ms) {
    console::delayMs(ms);
}

}  // namespace speaker
