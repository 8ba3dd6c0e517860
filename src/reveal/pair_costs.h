// How unlike the two dots of a pair are: the sum of their colours' differences, capped so
// that one wild dot weighs no more than any plain mismatch.
#pragma once

#include <cstdint>

#include "reveal/stereo_picture.h"

constexpr int pair_cost_ceiling = 128;

// For each anchor x of row y, the cost of the pair (x - offset, x - offset + separation);
// the ceiling where the pair leaves the picture.
void pair_cost_row(const StereoPicture& picture, int y, int separation, int offset, uint8_t* costs);

// The anchors of a row whose pair lies inside the picture: [first, end).
struct AnchorSpan {
    int first = 0;
    int end = 0;
};
AnchorSpan paired_anchors(int width, int separation, int offset);
