#include "platform/sdl/sdl_beep.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr int beep_hz = 2000;
constexpr int beep_ms = 100;
constexpr int16_t amplitude = 6000;
// A few milliseconds of fade at each end keep the square wave from clicking.
constexpr int fade_ms = 3;

std::vector<int16_t> square_wave(int rate) {
    const int samples = rate * beep_ms / 1000;
    const int half_period = std::max(1, rate / (2 * beep_hz));
    const int fade = rate * fade_ms / 1000;
    std::vector<int16_t> wave(samples);
    for (int i = 0; i < samples; ++i) {
        const int edge = std::min(i, samples - 1 - i);
        const int level = edge < fade ? amplitude * edge / fade : amplitude;
        wave[i] = static_cast<int16_t>((i / half_period) % 2 ? -level : level);
    }
    return wave;
}

// "disk" and "dummy" play to nobody. ALSA (and sndio, which goes through it) without a
// sound card fills standard error with complaints when a device is opened, so they are only
// tried where the host has cards.
bool worth_trying(std::string_view driver) {
    if (driver == "disk" || driver == "dummy") return false;
    if (driver != "alsa" && driver != "sndio") return true;
    std::error_code ignored;
    return std::filesystem::exists("/dev/snd", ignored);
}

SDL_AudioDeviceID open_device(int& rate) {
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    rate = got.freq;
    return device;
}

// The audio started with the driver SDL_AUDIODRIVER or the hint names, and its device; 0 when
// either fails, with nothing left started.
SDL_AudioDeviceID try_driver(int& rate) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    if (SDL_AudioDeviceID device = open_device(rate)) return device;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
}

// The first driver that opens a device, unless the user named one in SDL_AUDIODRIVER.
SDL_AudioDeviceID start_audio(int& rate) {
    if (const char* asked = std::getenv("SDL_AUDIODRIVER"); asked && *asked) return try_driver(rate);
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const char* driver = SDL_GetAudioDriver(i);
        if (!worth_trying(driver)) continue;
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
        if (SDL_AudioDeviceID device = try_driver(rate)) return device;
    }
    return 0;
}

}  // namespace

void SdlBeep::beep() {
    if (!tried_) {
        tried_ = true;
        device_ = start_audio(rate_);
        if (device_) SDL_PauseAudioDevice(device_, 0);
    }
    if (!device_) return;
    // Bells in a burst ring as one, as on the machine's buzzer, instead of queueing up.
    if (SDL_GetQueuedAudioSize(device_) > 0) return;
    const std::vector<int16_t> wave = square_wave(rate_);
    SDL_QueueAudio(device_, wave.data(), static_cast<Uint32>(wave.size() * sizeof(int16_t)));
}

void SdlBeep::close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
