// The picture a user sees: the shown graphics page in the palette, the text over it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/machine.h"

// 640x400 pixels, 0xRRGGBB each, row by row. The cursor bar is drawn when
// `cursor_visible_now` (the blink phase) and the cursor is shown.
void compose_screen(const Machine& m, std::vector<uint32_t>& pixels, bool cursor_visible_now);

// A palette entry as 8-bit RGB (each 4-bit level times 17), 0xRRGGBB.
uint32_t palette_rgb(uint32_t entry);
