#include "platform/sdl/sdl_window.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/machine.h"

namespace {

constexpr int default_scale = 2;
constexpr int largest_scale = 16;

// DOTWEAVE_SCALE, or 0 when it is unset (an empty value counts as unset).
int asked_scale() {
    const char* value = std::getenv("DOTWEAVE_SCALE");
    if (!value || !*value) return 0;
    char* end = nullptr;
    const long scale = std::strtol(value, &end, 10);
    if (*end == '\0' && scale >= 1 && scale <= largest_scale) return static_cast<int>(scale);
    std::fprintf(stderr, "dotweave: DOTWEAVE_SCALE=%s is not a whole factor from 1 to %d; using the default\n",
                 value, largest_scale);
    return 0;
}

// The default factor shrinks until the window fits the desktop; an asked one is kept.
int window_scale() {
    if (int scale = asked_scale()) return scale;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return default_scale;
    int scale = default_scale;
    while (scale > 1 && (screen_width * scale > usable.w || screen_height * scale > usable.h)) --scale;
    return scale;
}

bool fail(SdlWindow& w, std::string& error, std::string_view what) {
    error = std::string(what) + ": " + SDL_GetError();
    close_sdl_window(w);
    return false;
}

void set_hints() {
    // A kill or Ctrl+C ends the program as it ends any other; only the close button is a quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A program waiting in its menu is no reason to keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
}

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
    if (driver == "x11" && x_display && *x_display) return std::string("the X display ") + x_display + " cannot be reached";
    return std::string(driver) + ": " + SDL_GetError();
}

// Why the first driver failed says most (usually X's).
bool start_video(std::string& error) {
    if (const char* asked = std::getenv("SDL_VIDEODRIVER"); asked && *asked) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        error = SDL_GetError();
        return false;
    }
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

void show_black(SdlWindow& w) {
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderPresent(w.renderer);
}

}  // namespace

bool open_sdl_window(SdlWindow& w, std::string& error) {
    set_hints();
    if (!start_video(error)) return false;
    w.scale = window_scale();
    w.window = SDL_CreateWindow("Dotweave", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen_width * w.scale,
                                screen_height * w.scale, SDL_WINDOW_RESIZABLE);
    if (!w.window) return fail(w, error, "no window");
    w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) return fail(w, error, "no renderer");
    // Whole factors only, centred, with black borders in a larger window or the full screen.
    SDL_RenderSetLogicalSize(w.renderer, screen_width, screen_height);
    SDL_RenderSetIntegerScale(w.renderer, SDL_TRUE);
    w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, screen_width,
                                  screen_height);
    if (!w.texture) return fail(w, error, "no texture");
    // The mouse plays no part; its motion would only wake the wait for keys.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_StartTextInput();
    show_black(w);
    return true;
}

void close_sdl_window(SdlWindow& w) {
    if (w.texture) SDL_DestroyTexture(w.texture);
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    if (w.window) SDL_DestroyWindow(w.window);
    w = SdlWindow{};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void show_frame(SdlWindow& w, const std::vector<uint32_t>& pixels) {
    SDL_UpdateTexture(w.texture, nullptr, pixels.data(), screen_width * static_cast<int>(sizeof(uint32_t)));
    show_again(w);
}

void show_again(SdlWindow& w) {
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.texture, nullptr, nullptr);
    SDL_RenderPresent(w.renderer);
}

void switch_full_screen(SdlWindow& w) {
    const bool full = SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Back at the scale it opened with, also where no window manager took part in the switch.
    if (full) SDL_SetWindowSize(w.window, screen_width * w.scale, screen_height * w.scale);
    show_again(w);
}
