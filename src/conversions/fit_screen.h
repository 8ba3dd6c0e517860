// Fitting a picture of any size to the 640x400 screen, keeping its shape, centred.
#pragma once

#include <cstdint>
#include <vector>

#include "render/fit_inside.h"

// Where the fitted picture lies on the screen.
using ScreenFit = Fit;

ScreenFit fit_to_screen(int width, int height);

// How much of source dot `source` a target dot covers along one axis, in units that give
// every target dot a total of the source's size: source dot s spans [s * target_size,
// (s + 1) * target_size) and target dot t spans [t * source_size, (t + 1) * source_size).
struct AxisWeight {
    int source = 0;
    int64_t weight = 0;
};
// For each target dot, the source dots it covers, in order.
std::vector<std::vector<AxisWeight>> axis_weights(int source_size, int target_size);

// The source dot nearest the middle of target dot t.
inline int nearest_source(int t, int source_size, int target_size) {
    return static_cast<int>((int64_t(2 * t + 1) * source_size) / (2 * int64_t(target_size)));
}
