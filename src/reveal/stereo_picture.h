// A stereogram as the revealer reads it: three planes of 8-bit colour, so that a row's
// comparisons run over plain byte arrays.
#pragma once

#include <cstdint>
#include <vector>

struct StereoPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> red;     // row by row
    std::vector<uint8_t> green;
    std::vector<uint8_t> blue;
};

// From 0xRRGGBB dots, row by row.
StereoPicture stereo_picture_from_rgb(int width, int height, const std::vector<uint32_t>& rgb);
uint32_t rgb_at(const StereoPicture& picture, int x, int y);
