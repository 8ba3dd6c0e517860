// Separations and depth: the geometry stereograms are made with, run backwards.
#pragma once

// Repeat distances in dots of the far plane (depth 0) and the near plane (depth 1).
struct SeparationRange {
    double near = 0;
    double far = 0;
};

// How a stereogram's dots were linked, which says where along a matched pair its depth point lies.
enum class Linking {
    symmetric,       // halfway between the two eyes' dots
    copy_from_left,  // at the right dot, which copies the one s dots to its left (render --classic)
    copy_to_right,   // at the left dot, whose colour the one s dots on takes (the classic generator)
};

// The far plane's separation is half the eye separation E, the near plane's sets the depth of
// field mu, and s(z) = round((1 - mu z) E / (2 - mu z)) between them; unrounded here.
double separation_of_depth(double depth, SeparationRange range);
// Its inverse, clamped to 0..1; 0 when the range is empty.
double depth_of_separation(double separation, SeparationRange range);

// The classic generator repeats level L (0..15) every 60 - L dots.
constexpr int classic_far_separation = 60;
constexpr int classic_levels = 16;
int classic_level_of_separation(double separation);

// Dots left of a depth point to the left dot of its pair, for a separation of `parts`
// n-ths of a dot.
inline int anchor_offset_parts(int parts, int n, Linking linking) {
    switch (linking) {
        case Linking::symmetric: return parts / (2 * n);
        case Linking::copy_from_left: return parts / n;
        case Linking::copy_to_right: break;
    }
    return 0;
}
inline int anchor_offset(int separation, Linking linking) { return anchor_offset_parts(separation, 1, linking); }
