#include "stereo/line_scan.h"

#include "platform/machine.h"
#include "platform/graphics/graphics_kit.h"

LevelTable level_table(const DepthSettings& settings) {
    LevelTable levels{};
    for (int level = 0; level <= max_colour_index; ++level) {
        levels[settings.layer_palette[level] & max_colour_index] = static_cast<int8_t>(level);
    }
    return levels;
}

namespace {

void append_run(RunBuffer& buffer, int x, int y, int width, int colour) {
    buffer.records[buffer.count++] = RunRecord{static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                                               static_cast<uint16_t>(x + width - 1), static_cast<uint8_t>(colour)};
    if (buffer.count > run_flush_threshold) {
        flush_runs(buffer.records, buffer.count);
        buffer.count = 0;
    }
}

// The kit answers -1 off the screen; the scan never asks there, but a bad answer must not index past the table.
int level_at(const LevelTable& levels, int x, int y) {
    int pixel = gk_get_pixel(x, y);
    return pixel >= 0 && pixel <= max_colour_index ? levels[pixel] : 0;
}

// Plans a record's colour `distance` dots on. Two stores, the second on the first for one
// dot: a loop would become a call of memset, a test a branch the random dots defeat.
void plan_ahead(LineColours& line_colours, int x, int width, int distance, int colour) {
    uint8_t* planned = &line_colours[x + distance];
    planned[0] = static_cast<uint8_t>(colour);
    planned[width - 1] = static_cast<uint8_t>(colour);
}

}  // namespace

void scan_line_pair(int y, const LevelTable& levels, DotSource dot_source, LineColours& line_colours,
                    RunBuffer& buffer) {
    line_colours.fill(unset_colour);
    // A copy in registers: the byte stores into the line's plan could alias the caller's.
    RunBuffer runs = buffer;
    int x = 0;
    while (x < screen_width) {
        int colour = line_colours[x];
        int width = 2;
        if (colour == unset_colour) colour = dot_source();
        else width = 1 + (line_colours[x + 1] == colour);
        append_run(runs, x, y, width, colour);
        // Levels 0..15 and x + 1 <= 640 keep every planned position within 0..700.
        int distance = base_repeat_distance - level_at(levels, x, y);
        plan_ahead(line_colours, x, width, distance, colour);
        x += width;
    }
    buffer = runs;
}
