/*
 * Works out in whole numbers where a picture lands on the screen and how much of each source dot a
 * fitted dot covers. fit_to_screen fills one side of the screen and centres the other;
 * axis_weights then serves one axis at a time.
 */
#include "fit_screen.h"

#include <algorithm>

#include "platform/machine.h"

namespace {

int rounded_ratio(int64_t numerator, int64_t denominator) {
    // Rounds halves up for values that are not negative: 5 / 2 gives (10 + 2) / 4 = 3.
    return static_cast<int>((2 * numerator + denominator) / (2 * denominator));
}

}  // namespace

ScreenFit fit_to_screen(int width, int height) {
    ScreenFit fit;
    // Compares the two shapes by cross-multiplying, free of rounding. For 800x400, 320000 >=
    // 256000, so the width becomes 640, the height 320 and y 40.
    if (int64_t(width) * screen_height >= int64_t(height) * screen_width) {
        fit.width = screen_width;
        // The lower bound keeps a very flat picture visible: 10000x1 would round to height 0.
        fit.height = std::clamp(rounded_ratio(int64_t(height) * screen_width, width), 1, screen_height);
    } else {
        fit.height = screen_height;
        fit.width = std::clamp(rounded_ratio(int64_t(width) * screen_height, height), 1, screen_width);
    }
    fit.x = (screen_width - fit.width) / 2;
    fit.y = (screen_height - fit.height) / 2;
    return fit;
}

std::vector<std::vector<AxisWeight>> axis_weights(int source_size, int target_size) {
    std::vector<std::vector<AxisWeight>> weights(target_size);
    for (int t = 0; t < target_size; ++t) {
        // Both axes are stretched to source_size * target_size units, so overlaps are whole and
        // each fitted dot's weights add up to source_size. From 3 dots to 2, fitted dot 0 spans 0
        // to 3 and takes weight 2 from source 0 and 1 from source 1.
        int64_t begin = int64_t(t) * source_size, end = begin + source_size;
        for (int64_t s = begin / target_size; s * target_size < end; ++s) {
            int64_t overlap = std::min(end, (s + 1) * target_size) - std::max(begin, s * target_size);
            if (overlap > 0) weights[t].push_back({static_cast<int>(s), overlap});
        }
    }
    return weights;
}
