// Which separations a stereogram repeats at, when nobody says: every row matched with itself
// at a coarse scale, over every separation from a small floor to half the width.
#pragma once

#include <optional>

#include "reveal/parallel_bands.h"
#include "reveal/separation_geometry.h"
#include "reveal/stereo_picture.h"

// The shortest separation looked for: shorter repeats are more often a pattern's own grain.
int shortest_searched(int width);

struct SeparationSearch {
    std::optional<SeparationRange> range;  // empty when hardly a dot repeats
    int coarseness = 1;                    // dots a coarse dot spans across: the range's precision
    double share = 0;                      // of the coarse dots, those matched coherently
    bool tiled = false;                    // a pattern that repeats down too: see tiles_down
    int far_repeat = 0;  // when tiled: the separation its far plane repeats at everywhere, 0 if none is clear
    int grain_top = 0;   // a tile narrower than that: the longest of its own repeats, 0 when none was looked for
};
// Of a grey picture (luminance_of).
SeparationSearch find_separations(const StereoPicture& grey, BandWorkers& workers);

// A picture turned slightly repeats along slanted rows: the slope (rows per dot across, within
// a couple of degrees) along which it repeats best, 0 if none is better than the rows.
double skew_of(const StereoPicture& grey, BandWorkers& workers);
// Each column moved up by slope x (its distance from the middle), between rows by interpolation.
StereoPicture sheared(const StereoPicture& grey, double slope, BandWorkers& workers);

// Whether the picture repeats down as well as across, as a tiled pattern does: its tile's own
// width may repeat like a separation, to be told apart (far_repeat) before what is found is
// trusted.
bool tiles_down(const StereoPicture& grey);
