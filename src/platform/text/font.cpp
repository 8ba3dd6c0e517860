/*
 * Looks glyphs up in flat tables by code; a presence table beside each lets a missing glyph give
 * nullptr.
 */
#include "font.h"

extern const unsigned char font_half_glyphs[256 * 16];
extern const unsigned char font_half_present[256];
extern const unsigned char font_full_glyphs[94 * 94 * 32];
extern const unsigned char font_full_present[94 * 94];

const uint8_t* half_width_glyph(uint8_t code) {
    return font_half_present[code] ? font_half_glyphs + code * 16 : nullptr;
}

const uint8_t* full_width_glyph(uint16_t jis) {
    int hi = jis >> 8, lo = jis & 0xFF;
    if (hi < 0x21 || hi > 0x7E || lo < 0x21 || lo > 0x7E) return nullptr;
    // 2422h gives 3 * 94 + 1 = 283, so its 32 bytes start at 9056.
    int index = (hi - 0x21) * 94 + (lo - 0x21);
    return font_full_present[index] ? font_full_glyphs + index * 32 : nullptr;
}
