// Lines: the dots nearest the ideal line, one per step along the longer axis, both ends
// included, the 16-bit style consumed bit 15 first, one bit per dot (off-screen dots too).
#include "graphics_kit.h"

#include <algorithm>
#include <cstdint>

#include "gk_planes.h"

namespace {

using Wide = __int128;  // products of two coordinate differences of any int

// The minor-axis offset at step t of `major` steps: t * minor / major rounded to the
// nearest dot, halves towards the start, as Bresenham's error term gives it. In closed
// form so that a clipped line can start at its first visible step.
int64_t minor_offset(int64_t t, int64_t minor, int64_t major) {
    return static_cast<int64_t>((Wide(2) * t * minor + major - 1) / (Wide(2) * major));
}

// The steps t in 0..steps for which start + direction * t lies in 0..limit - 1.
bool steps_on_screen(int64_t start, int direction, int64_t steps, int limit, int64_t& first, int64_t& last) {
    if (direction > 0) {
        first = std::max<int64_t>(0, -start);
        last = std::min<int64_t>(steps, limit - 1 - start);
    } else {
        first = std::max<int64_t>(0, start - (limit - 1));
        last = std::min<int64_t>(steps, start);
    }
    return first <= last;
}

bool style_dot(uint16_t style, int64_t t) { return style >> (15 - (t & 15)) & 1; }

void draw_line(Page& page, int x0, int y0, int x1, int y1, int colour, uint16_t style) {
    const int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const int64_t adx = dx * sx, ady = dy * sy;
    if (ady == 0 && style == 0xFFFF) {
        gk::fill_clipped_span(page, y0, std::min(x0, x1), std::max(x0, x1), colour);
        return;
    }
    const bool x_major = adx >= ady;
    const int64_t steps = x_major ? adx : ady;
    if (steps == 0) {
        if (gk::on_screen(x0, y0) && style_dot(style, 0)) gk::put_dot(page, x0, y0, colour);
        return;
    }
    int64_t first = 0, last = 0;
    const bool visible = x_major ? steps_on_screen(x0, sx, steps, screen_width, first, last)
                                 : steps_on_screen(y0, sy, steps, screen_height, first, last);
    if (!visible) return;
    for (int64_t t = first; t <= last; ++t) {
        if (!style_dot(style, t)) continue;
        const int64_t x = x0 + sx * (x_major ? t : minor_offset(t, adx, ady));
        const int64_t y = y0 + sy * (x_major ? minor_offset(t, ady, adx) : t);
        if (x >= 0 && x < screen_width && y >= 0 && y < screen_height) gk::put_dot(page, int(x), int(y), colour);
    }
}

}  // namespace

void gk_line_to(int x, int y) {
    auto& g = machine().graphics;
    draw_line(gk::active_page(g), g.position_x, g.position_y, x, y, g.colour, g.line_style);
    g.position_x = x;
    g.position_y = y;
}
