#include "platform/sdl/sdl_video.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace {

// Drivers that open no window anyone can see; SDL may fall back on them when there is no
// display, and the program would then wait for keys nobody can press.
bool shows_nothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

// Wayland's library complains on standard error when it is tried without a session.
bool worth_trying(std::string_view driver) {
    if (shows_nothing(driver)) return false;
    return driver != "wayland" || std::getenv("WAYLAND_DISPLAY");
}

std::string driver_failure(std::string_view driver) {
    const char* x_display = std::getenv("DISPLAY");
    if (driver == "x11" && x_display && *x_display)
        return std::string("the X display ") + x_display + " cannot be reached";
    return std::string(driver) + ": " + SDL_GetError();
}

void set_hints() {
    // A kill or Ctrl+C ends the program as it ends any other; only the close button is a quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A program waiting in its menu is no reason to keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

// X draws the window's surface itself, a changed rectangle at a time; the default would put a
// renderer (software OpenGL under a virtual X server) behind it that redraws the whole window
// for a blinking cursor. Other drivers have no surface of their own and keep the default.
void prefer_direct_drawing() {
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// Why the first driver failed says most (usually X's).
bool start_some_driver(std::string& error) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!worth_trying(driver)) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        if (error.empty()) error = driver_failure(driver);
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) error = "DISPLAY is not set";
    if (error.empty()) error = "no video driver";
    return false;
}

}  // namespace

bool start_video(std::string& error) {
    set_hints();
    bool started = false;
    if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked && *asked) {
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!started) error = SDL_GetError();
    } else {
        started = start_some_driver(error);
    }
    if (started) prefer_direct_drawing();
    return started;
}
