/*
 * Scales a size to fill the frame along one axis and centres it along the other: 4000 x 3000 into
 * 1000 x 1000 gives 1000 x 750 at y = 125.
 */
#include "render/fit_inside.h"

#include <algorithm>
#include <cstdint>

namespace {

int rounded_ratio(int64_t numerator, int64_t denominator) {
    return static_cast<int>((2 * numerator + denominator) / (2 * denominator));
}

}  // namespace

Fit fit_inside(int source_width, int source_height, int width, int height) {
    Fit fit;
    if (int64_t(source_width) * height >= int64_t(source_height) * width) {
        fit.width = width;
        // At least 1, so that a very thin picture does not round away to nothing.
        fit.height = std::clamp(rounded_ratio(int64_t(source_height) * width, source_width), 1, height);
    } else {
        fit.height = height;
        fit.width = std::clamp(rounded_ratio(int64_t(source_width) * height, source_height), 1, width);
    }
    fit.x = (width - fit.width) / 2;
    fit.y = (height - fit.height) / 2;
    return fit;
}
