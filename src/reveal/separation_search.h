// Which separations a stereogram repeats at, when nobody says: matches along rows spread over it.
#pragma once

#include <optional>

#include "reveal/separation_geometry.h"
#include "reveal/stereo_picture.h"

// The shortest separation looked for: shorter repeats are more often a pattern's own grain.
int shortest_searched(int width);
// Empty when hardly a dot matches better than chance at any separation up to half the width.
std::optional<SeparationRange> find_separations(const StereoPicture& picture, int jobs);
