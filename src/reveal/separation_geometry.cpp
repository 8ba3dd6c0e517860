/*
 * Converts depth to repeat distance and back through one mu derived from the range, and rounds
 * classic separations to whole levels.
 */
#include "reveal/separation_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Solves s(1) = near for mu with E = 2 far: near 60 and far 90 give 60 / 120 = 0.5.
double depth_of_field(SeparationRange range) { return 2 * (range.far - range.near) / (2 * range.far - range.near); }

}  // namespace

double separation_of_depth(double depth, SeparationRange range) {
    double eyes = 2 * range.far;
    double mu = depth_of_field(range);
    return (1 - mu * depth) * eyes / (2 - mu * depth);
}

// From s (2 - mu z) = (1 - mu z) E: z = (E - 2s) / (mu (E - s)).
double depth_of_separation(double separation, SeparationRange range) {
    // With far equal to near, mu would be 0 and so would the divisor below.
    if (range.far <= range.near || range.near <= 0) return 0;
    double eyes = 2 * range.far;
    double mu = depth_of_field(range);
    double depth = (eyes - 2 * separation) / (mu * (eyes - separation));
    return std::clamp(depth, 0.0, 1.0);
}

int classic_level_of_separation(double separation) {
    // A separation of 52.3 leaves 7.7, so level 8; 40 leaves 20, held to 15.
    long level = std::lround(classic_far_separation - separation);
    return static_cast<int>(std::clamp<long>(level, 0, classic_levels - 1));
}
