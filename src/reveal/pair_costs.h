// How unlike the two dots of a pair are: the sum of their colours' differences, capped so
// that one wild dot weighs no more than any plain mismatch.
#pragma once

#include <cstdint>

#include "reveal/stereo_picture.h"

constexpr int pair_cost_ceiling = 128;

// The anchors of a row whose pair lies inside the picture: [first, end).
struct AnchorSpan {
    int first = 0;
    int end = 0;
};

// For each anchor x of row y in `anchors`, the cost of the pair (x - offset, x - offset +
// separation) into costs[x], the left dot from `left` and the right one from `right`; the
// ceiling where the pair leaves the picture. `right` is the picture itself, or its copy a
// fraction of a dot on (`between`: then the pair reaches one dot further).
void pair_cost_row(const StereoPicture& left, const StereoPicture& right, bool between, int y, int separation,
                   int offset, AnchorSpan anchors, uint8_t* costs);

// The picture seen `part` n-ths of a dot to the right: each dot drawn that far towards the
// next. A stereogram linked on a finer grid than its dots repeats between whole dots.
StereoPicture part_dot_on(const StereoPicture& picture, int part, int n);

AnchorSpan paired_anchors(int width, int separation, int offset);
