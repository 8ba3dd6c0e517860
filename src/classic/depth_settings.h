// The creation conditions (DepthSettings: which palette colour is which depth level, dots, assist
// marks), kept in .RDS files (files/depth_settings_file.h) and changed on their screen
// (conditions/), and the colour names. The palettes they name are the graphics kit's.
#pragma once

#include <array>
#include <cstdint>

constexpr int max_colour_index = 15;

struct DepthSettings {
    std::array<int8_t, max_colour_index + 1> layer_palette{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    int16_t colour_dots = 1;
    int16_t assist_marks = 1;
};

// The one program-wide instance (per machine thread).
DepthSettings& depth_settings();
void reset_depth_settings();

extern const std::array<const char*, max_colour_index + 1> colour_names;
