#include "platform/console/window/speaker.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>

namespace console::window {
namespace {

constexpr int kRateHz = 48000;
// At least one cycle and this long, so that a click is heard (quirk tone-minimum).
constexpr int kShortestToneMs = 15;
constexpr int64_t kCloseAfterMs = 3000;
constexpr int16_t kAmplitude = 3000;
constexpr int kChunk = 240;  // 5 ms

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ALSA reports a missing sound card on standard error; a machine without one is no fault
// (quirk silent-without-sound-card).
void quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

bool Speaker::open() {
    if (pcm_ != nullptr) return true;
    if (failed_) return false;
    snd_lib_error_set_handler(quiet);
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0 ||
        snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRateHz, 1,
                           40000) < 0) {
        if (pcm != nullptr) snd_pcm_close(pcm);
        failed_ = true;
        return false;
    }
    pcm_ = pcm;
    stop_ = false;
    thread_ = std::thread(&Speaker::play, this);
    return true;
}

void Speaker::play() {
    auto* pcm = static_cast<snd_pcm_t*>(pcm_);
    int16_t samples[kChunk];
    double phase = 0;
    while (!stop_) {
        const double step = static_cast<double>(frequencyHz_) / kRateHz;
        for (int16_t& s : samples) {
            if (!playing_ && holdSamples_ <= 0) {
                s = 0;
                continue;
            }
            if (holdSamples_ > 0) --holdSamples_;
            s = phase < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
            phase += step;
            if (phase >= 1) phase -= 1;
        }
        const snd_pcm_sframes_t n = snd_pcm_writei(pcm, samples, kChunk);
        if (n < 0 && snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0) break;
    }
}

void Speaker::on(int frequencyHz) {
    if (!open()) return;
    const int cycle = kRateHz / std::max(1, frequencyHz);
    holdSamples_ = std::max(cycle, kRateHz * kShortestToneMs / 1000);
    frequencyHz_ = frequencyHz;
    playing_ = true;
}

void Speaker::off() {
    playing_ = false;
    silentSinceMs_ = nowMs();
}

void Speaker::idle() {
    if (pcm_ == nullptr || playing_ || holdSamples_ > 0) return;
    if (nowMs() - silentSinceMs_ >= kCloseAfterMs) close();
}

void Speaker::close() {
    if (pcm_ == nullptr) return;
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    snd_pcm_drop(static_cast<snd_pcm_t*>(pcm_));
    snd_pcm_close(static_cast<snd_pcm_t*>(pcm_));
    pcm_ = nullptr;
}

}  // namespace console::window
