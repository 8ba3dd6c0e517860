// Glyphs in the PC-98's sizes, generated at build time from the 16-dot Japanese bitmap fonts.
#pragma once

#include <cstdint>

// 16 rows of 8 dots, bit 7 leftmost, or nullptr when the code has no glyph.
const uint8_t* half_width_glyph(uint8_t code);
// 16 rows of 16 dots, two bytes a row (left byte first), or nullptr when none.
const uint8_t* full_width_glyph(uint16_t jis);
