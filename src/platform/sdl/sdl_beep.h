// The bell: a short beep through the host's audio.
#pragma once

#include <SDL.h>

class SdlBeep {
public:
    ~SdlBeep() { close(); }
    // Opens the audio on the first beep, so a run without a bell never touches it. Without
    // an audio device the bell is silent: the program goes on as if it had rung.
    void beep();
    void close();
    bool started() const { return device_ != 0; }

private:
    bool tried_ = false;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
};
