/*
 * Recolours the whole picture by loading one of two sixteen-entry tables into the machine's
 * palette, leaving the dots in the planes untouched, and remembers per thread which table went in
 * last.
 */
#include "platform/graphics/palettes.h"

#include "platform/graphics/graphics_kit.h"

namespace {

// Follows only the two setters below: a direct gk_remap_palette or gk_set_video_mode(-1) changes
// the palette but not this flag.
thread_local bool normal_on = false;

// gk_remap_palette's colour word: bytes (lowest first) red, green, blue, 0.
constexpr uint32_t rgb(uint32_t red, uint32_t green, uint32_t blue) { return red | green << 8 | blue << 16; }

void program_palette(const std::array<uint32_t, palette_entries>& palette) {
    for (int index = 0; index < palette_entries; ++index) gk_remap_palette(index, palette[index]);
}

}  // namespace

// In entries 1 to 7, index bit 0 adds blue, bit 1 green and bit 2 red, so entry 6 is red plus
// green, 0x0F0F; 9 to 14 repeat 1 to 6 at level 8.
const std::array<uint32_t, palette_entries> normal_palette{
    rgb(0, 0, 0),   rgb(0, 0, 15),   rgb(0, 15, 0), rgb(0, 15, 15), rgb(15, 0, 0), rgb(15, 0, 15),
    rgb(15, 15, 0), rgb(15, 15, 15), rgb(8, 8, 8),  rgb(0, 0, 8),   rgb(0, 8, 0),  rgb(0, 8, 8),
    rgb(8, 0, 0),   rgb(8, 0, 8),    rgb(8, 8, 0),  rgb(12, 12, 12)};

// About a quarter of the brightness, so a window over the picture stands out.
const std::array<uint32_t, palette_entries> dimmed_palette{
    rgb(0, 0, 0), rgb(0, 0, 4), rgb(0, 4, 0), rgb(0, 4, 4), rgb(4, 0, 0), rgb(4, 0, 4), rgb(4, 4, 0), rgb(4, 4, 4),
    rgb(2, 2, 2), rgb(0, 0, 2), rgb(0, 2, 0), rgb(0, 2, 2), rgb(2, 0, 0), rgb(2, 0, 2), rgb(2, 2, 0), rgb(3, 3, 3)};

void set_normal_palette() {
    program_palette(normal_palette);
    normal_on = true;
}

void set_dimmed_palette() {
    program_palette(dimmed_palette);
    normal_on = false;
}

bool normal_palette_on() { return normal_on; }
