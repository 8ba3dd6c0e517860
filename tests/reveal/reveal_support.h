// Pictures the revealer is tried on, and how close what it finds comes to the truth.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reveal/reveal.h"

// Depth levels 0..15 of every dot, row by row.
struct LevelMap {
    int width = 0;
    int height = 0;
    std::vector<int> levels;
    int at(int x, int y) const { return levels[static_cast<std::size_t>(y) * width + x]; }
};

// A grey depth map's levels, as the classic generator rounds them: round(grey x 15 / 255).
LevelMap levels_of(const DepthMap& depth);

// The shares of counted dots whose revealed level is within one of the truth's, and is it.
struct Agreement {
    double within_one = 0;
    double exact = 0;
    int counted = 0;
};
Agreement agreement(const LevelMap& truth, const LevelMap& revealed, const std::function<bool(int x, int y)>& counts);
// Dots at least `distance` dots from any change of level in the truth of more than one level.
std::function<bool(int x, int y)> away_from_edges(const LevelMap& truth, int distance);

// A classic stereogram of a sample of samples/ made by the generator in this process, and
// the sample's levels.
struct ClassicSample {
    StereoPicture stereogram;
    LevelMap levels;
};
ClassicSample classic_sample(const std::string& name);

StereoPicture picture_of(int width, int height, const std::function<uint32_t(int x, int y)>& rgb_at);
