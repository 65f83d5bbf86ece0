#include "platform/console/sdl/audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace console::sdl {
namespace {
constexpr int kShortestTone_ms = 15;
constexpr Uint64 kCloseAfter_ms = 3000;
constexpr Sint16 kAmplitude = 3000;
}  // namespace

// Sound libraries report a missing sound card on standard error (ALSA a dozen lines); a
// machine without one is no fault: the tones stay silent and nothing is printed.
class Quiet {
  public:
    Quiet() : saved_(::dup(2)) {
        const int none = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && none >= 0) ::dup2(none, 2);
        if (none >= 0) ::close(none);
    }
    ~Quiet() {
        if (saved_ < 0) return;
        ::dup2(saved_, 2);
        ::close(saved_);
    }

  private:
    int saved_;
};

bool Speaker::open() {
    if (device_ != 0) return true;
    if (failed_) return false;
    const Quiet quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return failed_ = true, false;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &Speaker::fill;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return failed_ = true, false;
    }
    rate_hz_ = have.freq;
    return true;
}

void Speaker::on(int frequency_hz) {
    if (!open()) return;
    const int cycle = rate_hz_ / std::max(1, frequency_hz);
    hold_samples_ = std::max(cycle, rate_hz_ * kShortestTone_ms / 1000);
    frequency_hz_ = frequency_hz;
    playing_ = true;
    SDL_PauseAudioDevice(device_, 0);
}

void Speaker::off() {
    playing_ = false;
    silent_since_ms_ = SDL_GetTicks64();
}

void Speaker::idle() {
    if (device_ == 0 || playing_ || hold_samples_ > 0) return;
    SDL_PauseAudioDevice(device_, 1);
    if (SDL_GetTicks64() - silent_since_ms_ >= kCloseAfter_ms) close();
}

void Speaker::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

void Speaker::fill(void* self, Uint8* stream, int bytes) {
    auto& s = *static_cast<Speaker*>(self);
    auto* out = reinterpret_cast<Sint16*>(stream);
    const int count = bytes / static_cast<int>(sizeof(Sint16));
    const double step = static_cast<double>(s.frequency_hz_) / s.rate_hz_;
    for (int i = 0; i < count; ++i) {
        if (!s.playing_ && s.hold_samples_ <= 0) {
            out[i] = 0;
            continue;
        }
        if (s.hold_samples_ > 0) --s.hold_samples_;
        out[i] = s.phase_ < 0.5 ? kAmplitude : static_cast<Sint16>(-kAmplitude);
        s.phase_ += step;
        if (s.phase_ >= 1) s.phase_ -= 1;
    }
}

}  // namespace console::sdl
