// The SDL2 window: the PC-98 screen scaled by a whole factor, its keyboard and bell.
#pragma once

#include <memory>

#include "platform/display/display.h"

// The window opens when the program sets the video mode (or first looks at the keyboard,
// for a program that keeps the screen it found); never at construction. nullptr never.
std::unique_ptr<Display> make_sdl_display();
