// Boxes, drawn row by row as spans of the four planes.
#include "graphics_kit.h"

#include <algorithm>
#include <cstdint>

#include "gk_planes.h"

namespace {

constexpr int outline = 2, filled = 3;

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

[[gnu::noinline]] void draw_box(int control, int x1, int y1, int x2, int y2) {
    auto& g = machine().graphics;
    const Box box = ordered(x1, y1, x2, y2);
    if (control == outline) outline_box(gk::active_page(g), box, g.colour);
    else if (control == filled) fill_box(gk::active_page(g), box, g.colour);
}

// The stereogram's blocks, 64000 to a picture: corners in order, on the screen, at most
// two dots each way, within one byte of each plane. Outline and filled box are the same there.
bool is_small_block(int x1, int y1, int x2, int y2) {
    return unsigned(x1) < unsigned(screen_width) && unsigned(y1) < unsigned(screen_height) &&
           unsigned(x2) - unsigned(x1) <= 1 && unsigned(y2) - unsigned(y1) <= 1 && unsigned(x2) < unsigned(screen_width) &&
           unsigned(y2) < unsigned(screen_height) && (x1 >> 3) == (x2 >> 3);
}

void fill_small_block(Page& page, int x1, int y1, int x2, int y2, int colour) {
    const uint8_t mask = uint8_t(0xFF >> (x1 & 7)) & uint8_t(0xFF << (7 - (x2 & 7)));
    const int upper = y1 * gk::row_bytes + (x1 >> 3), lower = y2 * gk::row_bytes + (x1 >> 3);
    for (int p = 0; p < 4; ++p) {
        const uint8_t fill = gk::plane_fill(colour, p);
        gk::merge_bits(page[p][upper], mask, fill);
        gk::merge_bits(page[p][lower], mask, fill);  // the same byte again for one row: no change
    }
}

}  // namespace

void gk_rectangle(int control, int x1, int y1, int x2, int y2) {
    if ((control == outline || control == filled) && is_small_block(x1, y1, x2, y2)) {
        auto& g = machine().graphics;
        fill_small_block(gk::active_page(g), x1, y1, x2, y2, g.colour);
        return;
    }
    draw_box(control, x1, y1, x2, y2);
}
