// The classic generator's stereograms are recognisable by their shape alone.
#pragma once

#include "reveal/stereo_picture.h"

// 640x400, each odd row nearly the same as the one above it (the generator draws line pairs),
// and no more than the 16 colours of a palette.
bool has_classic_layout(const StereoPicture& picture);

// The two discs the classic generator draws over its stereogram for the eyes to fuse: 60 dots
// apart, they match each other at the far separation whatever lies behind them.
struct DotBox {
    int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
};
constexpr DotBox left_assist_mark{284, 194, 296, 206};
constexpr int assist_mark_distance = 60;
bool has_assist_marks(const StereoPicture& picture);
