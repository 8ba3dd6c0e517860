// The window itself: the 640x400 screen scaled by a whole factor, nearest neighbour, drawn
// into the window's own surface a changed rectangle at a time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/sdl_frame.h"

struct SdlWindow {
    SDL_Window* window = nullptr;
    int scale = 1;  // of the window when it is not the full screen
    // The full screen made by moving the window over the display (no window manager to
    // ask), and where the window stood before.
    bool full_by_hand = false;
    int windowed_x = 0, windowed_y = 0;
};

// Starts SDL's video and opens the window, showing black. False, with why in `error`,
// when there is no screen to open it on.
bool open_sdl_window(SdlWindow& w, std::string& error);
void close_sdl_window(SdlWindow& w);

// Shows `area` of a composed 640x400 frame (0xRRGGBB dots).
void show_area(SdlWindow& w, const std::vector<uint32_t>& pixels, const FrameArea& area);
// Shows the whole frame and the black around it: after the window was uncovered or resized.
void show_whole(SdlWindow& w, const std::vector<uint32_t>& pixels);
// Alt+Enter: the whole display, the screen centred in it at a whole factor; again: the
// window as it was.
void switch_full_screen(SdlWindow& w);
