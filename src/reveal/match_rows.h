// Stereo matching of a picture with itself: for each dot, the separation at which a window of
// pairs around it matches best (a cost volume over the separations searched, summed over the
// window, the lowest cost taken and refined between whole dots).
#pragma once

#include <vector>

#include "reveal/separation_geometry.h"
#include "reveal/stereo_picture.h"

struct MatchPlan {
    int lowest = 0;  // separations searched, both ends included
    int highest = 0;
    Linking linking = Linking::symmetric;
    int radius_x = 3;  // the window is (2 radius_x + 1) x (2 radius_y + 1) pairs
    int radius_y = 3;
    // A match's best cost must be under this share of chance, the mean cost over the
    // separations tried.
    float most_of_chance = 0.5f;
    // Each dot takes the shortest separation that matches clearly rather than the best: where
    // a shape repeats every s dots it also repeats every 2s, sometimes better (a picture
    // whose colour was stored at half resolution matches best at even shifts).
    bool first_clear_dip = false;
    // With first_clear_dip, the longest instead, up to the highest: a tiled pattern repeats at
    // its tile's width inside strips, the stereogram at its separations everywhere.
    bool longest_clear_dip = false;
    // When set, separations between whole dots are searched too, in steps of
    // 1 / (between.size() + 1) dot, their right dots taken from these (part_dot_on of the
    // picture for each part): a stereogram linked on a finer grid repeats between dots.
    const std::vector<StereoPicture>* between = nullptr;
};

// A dot whose best match is no better than chance, or whose pair leaves the picture.
constexpr float unmatched = -1.0f;

// Rows [first, end) of the picture: each dot's separation into `separations`, row `first`
// first, and, when asked, its best cost's share of chance into `shares` (0 a perfect match,
// 1 or more none).
void match_rows(const StereoPicture& picture, const MatchPlan& plan, int first, int end, float* separations,
                float* shares = nullptr);
