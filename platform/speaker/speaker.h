// The PC speaker: start and stop a square-wave tone, and a millisecond delay. The sound (or,
// headless, the trace line) comes from the console.
#pragma once

namespace speaker {

void sound(int frequencyHz);
void noSound();
void delay(int ms);

}  // namespace speaker
