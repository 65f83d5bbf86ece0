// The PC speaker as SDL audio: a square wave at the tone's frequency. A tone lasts at least
// one cycle (and a few milliseconds), so that the shell's click, a tone switched on and off
// again at once, is heard as the speaker cone's click was. Without an audio device it is
// silent. The device is opened on the first tone and closed again after a few idle seconds.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

namespace console::sdl {

class Speaker {
  public:
    void on(int frequency_hz);
    void off();
    // Called while the program waits: lets go of the device when it has long been silent.
    void idle();
    void close();
    bool isOpen() const { return device_ != 0; }

  private:
    static void fill(void* self, Uint8* stream, int bytes);
    bool open();

    SDL_AudioDeviceID device_ = 0;
    bool failed_ = false;
    int rate_hz_ = 0;
    Uint64 silent_since_ms_ = 0;
    std::atomic<int> frequency_hz_{0};
    std::atomic<bool> playing_{false};
    std::atomic<int> hold_samples_{0};  // still to play after the tone was switched off
    double phase_ = 0;                  // audio thread only
};

}  // namespace console::sdl
