// Boxes, drawn row by row as spans of the four planes; the smallest are drawn inline
// by gk_rectangle in graphics_kit.h.
#include "graphics_kit.h"

#include <algorithm>
#include <cstdint>

#include "gk_planes.h"

namespace {

constexpr int outline = gk::box_outline, filled = gk::box_filled;

struct Box {
    int left, top, right, bottom;
};

Box ordered(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void fill_box(Page& page, const Box& b, int colour) {
    const int top = std::max(b.top, 0), bottom = std::min(b.bottom, screen_height - 1);
    const int left = std::max(b.left, 0), right = std::min(b.right, screen_width - 1);
    if (top <= bottom && left <= right) gk::fill_rows(page, top, bottom, left, right, colour);
}

void fill_column(Page& page, int x, int top, int bottom, int colour) {
    if (x < 0 || x >= screen_width) return;
    top = std::max(top, 0);
    bottom = std::min(bottom, screen_height - 1);
    for (int y = top; y <= bottom; ++y) gk::put_dot(page, x, y, colour);
}

void outline_box(Page& page, const Box& b, int colour) {
    // Two dots wide or tall, the outline is the whole box (the generator's blocks).
    if (int64_t(b.right) - b.left <= 1 || int64_t(b.bottom) - b.top <= 1) {
        fill_box(page, b, colour);
        return;
    }
    gk::fill_clipped_span(page, b.top, b.left, b.right, colour);
    gk::fill_clipped_span(page, b.bottom, b.left, b.right, colour);
    fill_column(page, b.left, b.top + 1, b.bottom - 1, colour);
    fill_column(page, b.right, b.top + 1, b.bottom - 1, colour);
}

}  // namespace

void gk::draw_box(int control, int x1, int y1, int x2, int y2) {
    auto& g = machine().graphics;
    const Box box = ordered(x1, y1, x2, y2);
    if (control == outline) outline_box(gk::active_page(g), box, g.colour);
    else if (control == filled) fill_box(gk::active_page(g), box, g.colour);
}
