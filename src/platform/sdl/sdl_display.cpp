#include "platform/sdl/sdl_display.h"

std::unique_ptr<Display> make_sdl_display() { return std::make_unique<Display>(); }
