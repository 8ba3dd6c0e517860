// Which dots of a row must have the same colour. Symmetric linking (Thimbleby, Inglis and
// Witten): each visible depth point ties the dot its left eye sees to the one its right eye
// sees, x - s/2 and x - s/2 + s, and a point one eye cannot see ties nothing, which keeps
// echoes out. Classic linking copies each dot from s(x) dots to its left.
#pragma once

#include <cstdint>
#include <vector>

#include "render/geometry.h"

// The formulas of the geometry in depth units (0..65535), worked out once for every row.
struct LinkGeometry {
    double eye = 0;        // E
    double mu_eye = 0;     // mu E
    double mu = 0;
    float hide_base = 0;   // the hiding slope in depth units a dot: hide_base - hide_fall * depth
    float hide_fall = 0;
    int margin = 0;        // how far the hiding test looks to either side, at most
};
LinkGeometry link_geometry(const Geometry& geometry);

// The separation of each dot: s(depth / 65535).
void separations(const LinkGeometry& geometry, const uint16_t* depth, int width, int32_t* out);

// A row's links: same[x] == x for a dot that takes a colour of its own; otherwise the dot
// whose colour it copies, to its right when symmetric, to its left when classic. `depth`
// must have `geometry.margin` readable values of 0 on each side of its `width`.
void link_symmetric(const LinkGeometry& geometry, const uint16_t* depth, const int32_t* separation, int width,
                    int row, int32_t* same);
void link_classic(const int32_t* separation, int width, int32_t* same);

// Whether the point at x is seen by both eyes: no point within the hiding test's reach
// stands in front of either eye's ray.
bool visible_to_both(const LinkGeometry& geometry, const uint16_t* depth, int x);
