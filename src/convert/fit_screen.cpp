#include "fit_screen.h"

#include <algorithm>
#include <cstdint>

#include "platform/machine.h"

namespace {

int rounded_ratio(int64_t numerator, int64_t denominator) {
    return static_cast<int>((2 * numerator + denominator) / (2 * denominator));
}

// How much of source dot s a target dot t covers along one axis, in units that give every
// target dot a total of `source_size`: source dot s spans [s * target_size, (s + 1) * target_size)
// and target dot t spans [t * source_size, (t + 1) * source_size).
struct AxisWeight {
    int source = 0;
    int64_t weight = 0;
};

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

}  // namespace

ScreenFit fit_to_screen(int width, int height) {
    ScreenFit fit;
    if (int64_t(width) * screen_height >= int64_t(height) * screen_width) {
        fit.width = screen_width;
        fit.height = std::clamp(rounded_ratio(int64_t(height) * screen_width, width), 1, screen_height);
    } else {
        fit.height = screen_height;
        fit.width = std::clamp(rounded_ratio(int64_t(width) * screen_height, height), 1, screen_width);
    }
    fit.x = (screen_width - fit.width) / 2;
    fit.y = (screen_height - fit.height) / 2;
    return fit;
}

std::vector<uint8_t> fit_nearest(const std::vector<uint8_t>& values, int width, int height, uint8_t background) {
    ScreenFit fit = fit_to_screen(width, height);
    std::vector<uint8_t> screen(screen_width * screen_height, background);
    for (int ty = 0; ty < fit.height; ++ty) {
        int64_t sy = (int64_t(2 * ty + 1) * height) / (2 * fit.height);
        for (int tx = 0; tx < fit.width; ++tx) {
            int64_t sx = (int64_t(2 * tx + 1) * width) / (2 * fit.width);
            screen[(fit.y + ty) * screen_width + fit.x + tx] = values[sy * width + sx];
        }
    }
    return screen;
}

// Separable: rows first (each source row to the fitted width), then columns.
std::vector<double> fit_area_average(const std::vector<uint8_t>& values, int width, int height) {
    ScreenFit fit = fit_to_screen(width, height);
    auto across = axis_weights(width, fit.width);
    auto down = axis_weights(height, fit.height);
    std::vector<double> rows(std::size_t(height) * fit.width);
    for (int sy = 0; sy < height; ++sy) {
        const uint8_t* row = &values[std::size_t(sy) * width];
        for (int tx = 0; tx < fit.width; ++tx) {
            double sum = 0;
            for (const AxisWeight& w : across[tx]) sum += double(w.weight) * row[w.source];
            rows[std::size_t(sy) * fit.width + tx] = sum / width;
        }
    }
    std::vector<double> screen(screen_width * screen_height, 0.0);
    for (int ty = 0; ty < fit.height; ++ty) {
        for (int tx = 0; tx < fit.width; ++tx) {
            double sum = 0;
            for (const AxisWeight& w : down[ty]) sum += double(w.weight) * rows[std::size_t(w.source) * fit.width + tx];
            screen[(fit.y + ty) * screen_width + fit.x + tx] = sum / height;
        }
    }
    return screen;
}
