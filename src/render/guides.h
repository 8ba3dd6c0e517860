// Two round marks one far separation apart, for the eyes to fuse before the picture: on a
// white strip added above or below it, or drawn over its top.
#pragma once

#include <cstdint>

enum class GuideKind { none, strip, inside };

struct Guides {
    GuideKind kind = GuideKind::none;
    int picture_width = 0;
    double far = 0;  // the far separation in picture dots
    int radius = 0;
    int centre_y = 0;    // in the strip, or in the picture
    int strip_rows = 0;  // rows added above the picture (or below it)
    bool below = false;
    double aspect = 1;  // rows a dot's width takes down, for dots that are not square
};

// `size`: the marks' width in dots, 0 for one from the far separation.
Guides plan_guides(GuideKind kind, int picture_width, double far_separation, int size = 0, bool below = false,
                   double aspect = 1);

// A row of the strip: white, and the marks in black. `channels` bytes a dot.
void strip_row(const Guides& guides, int row, int channels, uint8_t* dots);
// The marks over picture row `row`, black ringed in white so they show on any dots.
void mark_over(const Guides& guides, int row, int channels, uint8_t* dots);
