#include "platform/sdl/sdl_window.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host/standard_error.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/sdl_xlib.h"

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
    standard_error_line({"DOTWEAVE_SCALE=", value, " is not a whole factor from 1 to ", std::to_string(largest_scale),
                         "; using the default"});
    return 0;
}

bool fits(int scale, const SDL_Rect& usable) {
    return screen_width * scale <= usable.w && screen_height * scale <= usable.h;
}

// The factor shrinks until the window fits the desktop, so that no part of the screen lies
// off it; an asked factor that does not fit is told of.
int window_scale() {
    const int asked = asked_scale();
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return asked ? asked : default_scale;
    int scale = asked ? asked : default_scale;
    while (scale > 1 && !fits(scale, usable)) --scale;
    if (asked && scale != asked) {
        std::fprintf(stderr, "dotweave: DOTWEAVE_SCALE=%d does not fit the desktop (%dx%d); using %d\n", asked,
                     usable.w, usable.h, scale);
    }
    return scale;
}

// The frame as a surface SDL can blit from; it borrows the dots, copying nothing.
SDL_Surface* frame_surface(const std::vector<uint32_t>& pixels) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), screen_width, screen_height, 32,
                                              screen_width * static_cast<int>(sizeof(uint32_t)),
                                              SDL_PIXELFORMAT_RGB888);
}

// Copies `area` into the window's surface, scaled; the part of the window it covers.
SDL_Rect blit_area(SDL_Surface* target, const std::vector<uint32_t>& pixels, const FrameArea& area) {
    const FrameLayout layout = frame_layout(target->w, target->h);
    SDL_Rect from{area.x, area.y, area.width, area.height};
    SDL_Rect to{layout.x + area.x * layout.scale, layout.y + area.y * layout.scale, area.width * layout.scale,
                area.height * layout.scale};
    const SDL_Rect covered = to;
    if (SDL_Surface* frame = frame_surface(pixels)) {
        SDL_BlitScaled(frame, &from, target, &to);
        SDL_FreeSurface(frame);
    }
    return covered;
}

}  // namespace

bool open_sdl_window(SdlWindow& w, std::string& error) {
    // Before SDL's video starts: SDL puts back the handler it found when it ends, and that is
    // when such an error turns up.
    if (const char* x_display = std::getenv("DISPLAY"); x_display && *x_display) let_messages_to_closed_windows_pass();
    if (!start_video(error)) return false;
    w.scale = window_scale();
    w.window = SDL_CreateWindow("Dotweave", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen_width * w.scale,
                                screen_height * w.scale, SDL_WINDOW_RESIZABLE);
    if (!w.window || !SDL_GetWindowSurface(w.window)) {
        error = std::string("no window: ") + SDL_GetError();
        close_sdl_window(w);
        return false;
    }
    SDL_SetWindowMinimumSize(w.window, screen_width, screen_height);
    // The mouse plays no part; its motion would only wake the wait for keys.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_StartTextInput();
    show_whole(w, std::vector<uint32_t>(screen_width * screen_height, 0));
    return true;
}

void close_sdl_window(SdlWindow& w) {
    if (w.window) SDL_DestroyWindow(w.window);
    w = SdlWindow{};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void show_area(SdlWindow& w, const std::vector<uint32_t>& pixels, const FrameArea& area) {
    SDL_Surface* target = SDL_GetWindowSurface(w.window);
    if (!target) return;
    SDL_Rect covered = blit_area(target, pixels, area);
    const SDL_Rect whole{0, 0, target->w, target->h};
    if (SDL_IntersectRect(&covered, &whole, &covered)) SDL_UpdateWindowSurfaceRects(w.window, &covered, 1);
}

void show_whole(SdlWindow& w, const std::vector<uint32_t>& pixels) {
    SDL_Surface* target = SDL_GetWindowSurface(w.window);
    if (!target) return;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    blit_area(target, pixels, FrameArea{0, 0, screen_width, screen_height});
    SDL_UpdateWindowSurface(w.window);
}
