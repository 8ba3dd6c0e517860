// The normal palette's colours as PNG files hold them: 8-bit red, green, blue (0xRRGGBB).
#pragma once

#include <cstdint>

// The screen shows each 4-bit level times 17.
uint32_t normal_rgb(int index);
// The palette index of exactly this colour, or -1.
int normal_palette_index(uint32_t rgb);
// The palette index of the closest colour.
int nearest_normal_index(uint32_t rgb);
