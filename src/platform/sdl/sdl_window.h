// The window itself: the 640x400 screen scaled by a whole factor, nearest neighbour.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int scale = 1;   // of the window when it is not the full screen
};

// Starts SDL's video and opens the window, showing black. False, with why in `error`,
// when there is no screen to open it on.
bool open_sdl_window(SdlWindow& w, std::string& error);
void close_sdl_window(SdlWindow& w);

// Shows a composed 640x400 frame (0xRRGGBB pixels).
void show_frame(SdlWindow& w, const std::vector<uint32_t>& pixels);
// Shows the last frame again, after the window was uncovered or resized.
void show_again(SdlWindow& w);
void switch_full_screen(SdlWindow& w);
