// Which dots of a row must have the same colour. Symmetric linking (Thimbleby, Inglis and
// Witten): each visible depth point links the dot its left eye sees to the one its right eye
// sees, x - s/2 and x - s/2 + s, and a point one eye cannot see links nothing, which keeps
// echoes out. Classic linking copies each dot from s(x) dots to its left.
#pragma once

#include <cstdint>
#include <vector>

#include "render/geometry.h"

// The formulas of the geometry in depth units (0..65535), worked out once for every row.
struct LinkGeometry {
    double eye = 0;  // E
    double mu = 0;
    float hide_base = 0;  // the hiding slope in depth units a dot: hide_base - hide_fall * depth
    float hide_fall = 0;
    float hide_least = 0;  // the slope at depth 65535, the least
    int reach = 1;         // how far from a point another can hide it, at most (at depth 0)
    int margin = 0;        // readable values of 0 a depth row needs on each side, at least 1
};
LinkGeometry link_geometry(const Geometry& geometry);

// The separation of each dot: s(depth / 65535).
void separations(const LinkGeometry& geometry, const uint16_t* depth, int width, int32_t* out);

// Whether the point at x is seen by both eyes: no point within reach stands in front of
// either eye's ray. `depth` has `geometry.margin` values of 0 on each side, as below.
bool visible_to_both(const LinkGeometry& geometry, const uint16_t* depth, int x);

// visible_to_both for every dot of a row, 1 or 0. Most points are seen, and most of those
// are told at once: every other point of the row, lowered by the least hiding slope times
// its distance, lies behind the point; only the rest are tested dot by dot.
// `scratch` holds `width` values. When the row wraps around, its margins hold the depth of
// the other end instead of 0.
void visibility(const LinkGeometry& geometry, const uint16_t* depth, int width, int32_t* scratch, uint8_t* seen,
                bool wrap = false);

// How a symmetric row is linked. The left eye's dot of a point at x is x - s/2; for an odd s
// that half is rounded down, or up when `odd_rounds_up`. Alternating it by row keeps odd
// separations leaning neither way; a pattern keeps it still, as the tile's columns would
// otherwise break into every other row. A row that wraps links across its ends.
struct SymmetricRow {
    int width = 0;
    bool odd_rounds_up = false;
    bool wrap = false;
};
inline bool odd_rounds_up(int row, bool alternate) { return alternate && (row & 1); }

// A row's links: same[x] == x for a dot that takes a colour of its own; otherwise the dot
// whose colour it copies, to its right when symmetric, to its left when classic.
void link_symmetric(const int32_t* separation, const uint8_t* seen, const SymmetricRow& row, int32_t* same);
void link_classic(const int32_t* separation, int width, int32_t* same);

// The same a stretch at a time, so that a row's separations need not all be held: the
// stretches in order from the left, `separation` holding those of dots [first, first + count).
// A symmetric row starts with start_links.
void start_links(int width, int32_t* same);
void link_symmetric_part(const int32_t* separation, const uint8_t* seen, int first, int count, const SymmetricRow& row,
                         int32_t* same);
void link_classic_part(const int32_t* separation, int first, int count, int32_t* same);
