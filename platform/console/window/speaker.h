// The PC speaker as an ALSA playback stream: a square wave at the tone's frequency, written by a
// thread of its own while the device is open. A tone lasts at least one cycle (and a few
// milliseconds), so that the shell's click, a tone switched on and off again at once, is heard
// as the speaker cone's click was. The device is opened on the first tone and let go after a
// few silent seconds; without one the tones stay silent, and nothing is printed.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace console::window {

class Speaker {
  public:
    ~Speaker() { close(); }
    void on(int frequencyHz);
    void off();
    // Lets go of the device when it has long been silent.
    void idle();
    void close();
    bool isOpen() const { return pcm_ != nullptr; }

  private:
    bool open();
    void play();

    void* pcm_ = nullptr;  // snd_pcm_t*, kept out of this header
    bool failed_ = false;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> frequencyHz_{0};
    std::atomic<bool> playing_{false};
    std::atomic<int> holdSamples_{0};  // still to play after the tone was switched off
    int64_t silentSinceMs_ = 0;
};

}  // namespace console::window
