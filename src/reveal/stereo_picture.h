// A stereogram as the revealer reads it: three planes of 8-bit colour, so that a row's
// comparisons run over plain byte arrays.
#pragma once

#include <cstdint>
#include <vector>

#include "reveal/parallel_bands.h"

struct StereoPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> red;    // row by row
    std::vector<uint8_t> green;  // both empty in a picture of one plane: grey, in red
    std::vector<uint8_t> blue;
};

// From 0xRRGGBB dots, row by row.
StereoPicture stereo_picture_from_rgb(int width, int height, const std::vector<uint32_t>& rgb);
uint32_t rgb_at(const StereoPicture& picture, int x, int y);

// The picture for matching: its luminance in red (alone in a grey picture) and its colour
// differences in green and blue at half the weight, each lightly blurred: colour is stored at
// half resolution by most lossy formats, and a blur lets a picture scaled up or down match
// between whole dots.
StereoPicture luminance_of(const StereoPicture& picture, BandWorkers& workers);
// The first plane's levels stretched to a standard spread (or to `to`; a flat plane then grey).
void stretch_contrast(StereoPicture& grey, double to = 0);
void stretch_contrast(StereoPicture& grey, double to, BandWorkers& workers);
// A grey picture averaged over blocks of across x down dots.
StereoPicture coarser(const StereoPicture& grey, int across, int down, BandWorkers& workers);
