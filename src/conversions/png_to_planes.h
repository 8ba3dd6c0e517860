// A picture as a source picture: colour indices, or depth levels from its brightness.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "options.h"
#include "picture/png_file.h"

struct ScreenPicture {
    bool depth = false;           // values are depth levels 0..15; else palette indices
    std::vector<uint8_t> values;  // 640x400, row by row
    bool grey_indices = false;    // read as indices, though its greys could be a depth map
    long long stray_dots = 0;     // read as depth for these few dots off the palette
};

// Brightness 0..255 (grey stays grey).
uint8_t luma(uint32_t rgb);
// Rounded to 16 steps: brighter is nearer.
int depth_level(double grey);

// `automatic`: indices when every colour is a normal-palette colour, else depth. Pictures
// read from files are fitted a row at a time (screen_fitter.h); this is the same for one
// held whole.
ScreenPicture screen_picture(const RgbImage& image, PngReading reading);

// Onto the page selected for drawing; a depth level is drawn in the palette index that
// `layer_palette` gives that level, so the level reads back under those conditions.
void draw_on_active_page(const ScreenPicture& picture, const std::array<int8_t, 16>& layer_palette);
