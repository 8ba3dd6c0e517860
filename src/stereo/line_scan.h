// One line pair of the generator's scan, apart so that its planning can be looked at.
#pragma once

#include <array>
#include <cstdint>

#include "stereo/depth_settings.h"
#include "stereo/stereogram.h"

using LineColours = std::array<uint8_t, line_colour_positions>;
using LevelTable = std::array<int8_t, max_colour_index + 1>;
using DotSource = int (*)();

constexpr uint8_t unset_colour = 255;
constexpr int base_repeat_distance = 60;

// The depth level of each palette index; an index that no level names takes level 0.
LevelTable level_table(const DepthSettings& settings);

struct RunBuffer {
    RunRecord* records = nullptr;   // room for run_buffer_capacity
    int count = 0;
};

// Scans line pair y (even) of page 0, which must be the active page: plans line_colours
// afresh and appends the records, drawing the buffer whenever it passes the threshold.
void scan_line_pair(int y, const LevelTable& levels, DotSource dot_source, LineColours& line_colours,
                    RunBuffer& buffer);
