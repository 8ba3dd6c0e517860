#include "stereo/line_scan.h"

#include "platform/machine.h"
#include "platform/graphics_kit.h"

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

}  // namespace

void scan_line_pair(int y, const LevelTable& levels, DotSource dot_source, LineColours& line_colours,
                    RunBuffer& buffer) {
    line_colours.fill(unset_colour);
    int x = 0;
    while (x < screen_width) {
        int colour;
        int width;
        if (line_colours[x] == unset_colour) {
            colour = dot_source();
            width = 2;
        } else {
            colour = line_colours[x];
            width = line_colours[x + 1] == colour ? 2 : 1;
        }
        append_run(buffer, x, y, width, colour);
        // Levels 0..15 and x + 1 <= 640 keep every planned position within 0..700.
        int distance = base_repeat_distance - level_at(levels, x, y);
        for (int k = x; k < x + width; ++k) line_colours[k + distance] = static_cast<uint8_t>(colour);
        x += width;
    }
}
