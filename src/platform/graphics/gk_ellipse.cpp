// Filled ellipses, drawn row by row as spans of the four planes.
#include "graphics_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gk_planes.h"

namespace {

constexpr int filled = 3;
// Beyond this a box holds the whole screen many times over; the limit keeps the products
// below exact in 128 bits.
constexpr int64_t coordinate_limit = int64_t(1) << 24;

using Wide = __int128;

// The ellipse through the box's outer edges, in doubled coordinates about its centre so that
// even-sized boxes stay symmetric: a dot whose centre is (X, Y) from the centre, counted in
// half dots, is inside when (X / a)^2 + (Y / b)^2 <= 1 with a, b the box's width and height.
// Returns the largest X inside on row Y, or -1 when the row is outside.
int64_t half_span(int64_t Y, int64_t a, int64_t b) {
    const Wide rest = Wide(b) * b - Wide(Y) * Y;  // (b^2 - Y^2) a^2 >= X^2 b^2
    if (rest < 0) return -1;
    auto inside = [&](int64_t X) { return Wide(X) * X * b * b <= rest * a * a; };
    int64_t X = static_cast<int64_t>(std::sqrt(static_cast<long double>(rest)) * a / b);
    while (X > 0 && !inside(X)) --X;
    while (inside(X + 1)) ++X;
    return X;
}

void fill_ellipse(Page& page, int x1, int y1, int x2, int y2, int colour) {
    auto bound = [](int v) { return std::clamp<int64_t>(v, -coordinate_limit, coordinate_limit); };
    const int64_t left = bound(std::min(x1, x2)), right = bound(std::max(x1, x2));
    const int64_t top = bound(std::min(y1, y2)), bottom = bound(std::max(y1, y2));
    const int64_t sum_x = left + right, sum_y = top + bottom;
    const int64_t a = right - left + 1, h = bottom - top + 1;
    const int first_row = int(std::max<int64_t>(top, 0)), last_row = int(std::min<int64_t>(bottom, screen_height - 1));
    for (int y = first_row; y <= last_row; ++y) {
        const int64_t X = half_span(2 * int64_t(y) - sum_y, a, h);
        if (X < 0) continue;
        // Columns x with |2x - sum_x| <= X.
        const int64_t from = (sum_x - X + 1) >> 1, to = (sum_x + X) >> 1;
        gk::fill_clipped_span(page, y, int(std::max<int64_t>(from, -1)), int(std::min<int64_t>(to, screen_width)),
                              colour);
    }
}

}  // namespace

void gk_ellipse(int control, int x1, int y1, int x2, int y2) {
    if (control != filled) return;  // only the filled ellipse is drawn by this program
    auto& g = machine().graphics;
    fill_ellipse(gk::active_page(g), x1, y1, x2, y2, g.colour);
}
