/*
 * Fills the screen with zeros, and widens four-bit colour parts to eight, 15 to 255.
 */
#include "compositor.h"

void compose_screen(const Machine&, std::vector<uint32_t>& pixels, bool) { pixels.assign(screen_width * screen_height, 0); }
uint32_t palette_rgb(uint32_t entry) {
    uint32_t r = entry & 15, g = (entry >> 8) & 15, b = (entry >> 16) & 15;
    return (r * 17) << 16 | (g * 17) << 8 | (b * 17);
}
