// One line pair of the generator's scan, apart so that its planning can be looked at.
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine.h"

#include "classic/depth_settings.h"
#include "classic/stereogram.h"

using LineColours = std::array<uint8_t, line_colour_positions>;
using LevelTable = std::array<int8_t, max_colour_index + 1>;
using DotSource = int (*)();

constexpr uint8_t unset_colour = 255;
constexpr int base_repeat_distance = 60;

// The depth level of each palette index; an index that no level names takes level 0.
LevelTable level_table(const DepthSettings& settings);

// The dots of the line pairs one batch of records can reach, a byte a dot, as the scan
// draws them beside its records: a flush writes them a whole plane byte at a time.
constexpr int scanned_line_pairs = 32;
constexpr int scanned_row_dots = screen_width + 2;  // a last two-dot record reaches column 640
using ScannedDots = std::array<std::array<uint8_t, scanned_row_dots>, scanned_line_pairs>;
static_assert((scanned_line_pairs - 2) * (screen_width / 2) > run_flush_threshold,
              "a batch of records spans fewer line pairs than the dots hold");

struct RunBuffer {
    RunRecord* records = nullptr;  // room for run_buffer_capacity
    int count = 0;
    ScannedDots* dots = nullptr;  // none: a flush draws record by record
    // With dots, when no one looks at the records: the scan only counts them, keeping each
    // batch's first and last, all a flush from the dots needs.
    bool count_only = false;
};

// flush_runs for the scan's own buffer: the same observer call and the same page 1 after
// it, drawn from the buffer's dots where it has them.
void flush_run_buffer(const RunBuffer& buffer);

// Scans line pair y (even) of page 0, which must be the active page: plans line_colours
// afresh and appends the records, drawing the buffer whenever it passes the threshold.
void scan_line_pair(int y, const LevelTable& levels, DotSource dot_source, LineColours& line_colours,
                    RunBuffer& buffer);
