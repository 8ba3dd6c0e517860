// Which separations a stereogram repeats at, when nobody says: every row matched with itself
// at a coarse scale, over every separation from a small floor to half the width.
#pragma once

#include <optional>

#include "reveal/separation_geometry.h"
#include "reveal/stereo_picture.h"

// The shortest separation looked for: shorter repeats are more often a pattern's own grain.
int shortest_searched(int width);

struct SeparationSearch {
    std::optional<SeparationRange> range;   // empty when hardly a dot repeats
    int coarseness = 1;                     // dots a coarse dot spans across: the range's precision
};
// Of a grey picture (luminance_of).
SeparationSearch find_separations(const StereoPicture& grey, int jobs);
