#include "fit_screen.h"

#include <algorithm>

#include "platform/machine.h"

ScreenFit fit_to_screen(int width, int height) { return fit_inside(width, height, screen_width, screen_height); }

std::vector<std::vector<AxisWeight>> axis_weights(int source_size, int target_size) {
    std::vector<std::vector<AxisWeight>> weights(target_size);
    for (int t = 0; t < target_size; ++t) {
        int64_t begin = int64_t(t) * source_size, end = begin + source_size;
        for (int64_t s = begin / target_size; s * target_size < end; ++s) {
            int64_t overlap = std::min(end, (s + 1) * target_size) - std::max(begin, s * target_size);
            if (overlap > 0) weights[t].push_back({static_cast<int>(s), overlap});
        }
    }
    return weights;
}
