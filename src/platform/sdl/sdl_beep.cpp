#include "platform/sdl/sdl_beep.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int beep_hz = 2000;
constexpr int beep_ms = 100;
constexpr int16_t amplitude = 6000;
// A few milliseconds of fade at each end keep the square wave from clicking.
constexpr int fade_ms = 3;

std::vector<int16_t> square_wave(int rate) {
    const int samples = rate * beep_ms / 1000;
    const int half_period = rate / (2 * beep_hz);
    const int fade = rate * fade_ms / 1000;
    std::vector<int16_t> wave(samples);
    for (int i = 0; i < samples; ++i) {
        const int edge = std::min(i, samples - 1 - i);
        const int level = edge < fade ? amplitude * edge / fade : amplitude;
        wave[i] = static_cast<int16_t>((i / half_period) % 2 ? -level : level);
    }
    return wave;
}

}  // namespace

void SdlBeep::beep() {
    if (!tried_) {
        tried_ = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        SDL_AudioSpec wanted{};
        wanted.freq = 44100;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 1024;
        SDL_AudioSpec got{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
        if (!device_) return;
        rate_ = got.freq;
        SDL_PauseAudioDevice(device_, 0);
    }
    if (!device_) return;
    // Bells in a burst ring as one, as on the machine's buzzer, instead of queueing up.
    if (SDL_GetQueuedAudioSize(device_) > 0) return;
    const std::vector<int16_t> wave = square_wave(rate_);
    SDL_QueueAudio(device_, wave.data(), static_cast<Uint32>(wave.size() * sizeof(int16_t)));
}

void SdlBeep::close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (tried_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    tried_ = false;
}
