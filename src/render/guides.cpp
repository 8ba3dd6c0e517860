/*
 * Draws two discs row by row from a plan made once. plan_guides fixes their size and centre;
 * strip_row whitens a whole row before blackening the discs' spans, while mark_over changes only
 * the spans on a row already made. A row depends on the plan and its own number alone, so rows can
 * come in any order.
 */
#include "render/guides.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void paint(uint8_t* dots, int x_first, int x_last, int channels, uint8_t value) {
    // A disc wholly outside the width gives an empty span, whose negative length would become a
    // huge size_t.
    if (x_first > x_last) return;
    std::memset(dots + std::size_t(x_first) * channels, value, std::size_t(x_last - x_first + 1) * channels);
}

// The dots of a disc of `radius` about (centre_x, centre_y) on row `row`, clipped to the width.
void disc_span(const Guides& g, double centre_x, int row, double radius, int channels, uint8_t value, uint8_t* dots) {
    // Taken from the row's middle and divided by aspect, the distance is in dot widths, as the
    // radius is.
    double dy = (row + 0.5 - g.centre_y) / g.aspect;
    if (std::abs(dy) >= radius) return;
    double half = std::sqrt(radius * radius - dy * dy);
    int first = std::max(0, static_cast<int>(std::ceil(centre_x - half - 0.5)));
    int last = std::min(g.picture_width - 1, static_cast<int>(std::floor(centre_x + half - 0.5)));
    paint(dots, first, last, channels, value);
}

void marks(const Guides& g, int row, double radius, int channels, uint8_t value, uint8_t* dots) {
    double middle = g.picture_width / 2.0;
    for (double centre : {middle - g.far / 2, middle + g.far / 2})
        disc_span(g, centre, row, radius, channels, value, dots);
}

}  // namespace

Guides plan_guides(GuideKind kind, int picture_width, double far_separation, int size, bool below, double aspect) {
    Guides g;
    g.kind = kind;
    g.picture_width = picture_width;
    g.far = far_separation;
    g.radius = size > 0 ? std::max(1, size / 2) : std::clamp(static_cast<int>(std::lround(far_separation / 16)), 3, 64);
    g.aspect = aspect;
    g.below = below && kind == GuideKind::strip;
    // A far separation of 240 gives radius 15; at aspect 1 the centre is 30 and the strip 60 rows,
    // with the discs on rows 15 to 44.
    g.centre_y = static_cast<int>(std::lround(2 * g.radius * aspect));
    g.strip_rows = kind == GuideKind::strip ? 2 * g.centre_y : 0;
    return g;
}

void strip_row(const Guides& g, int row, int channels, uint8_t* dots) {
    paint(dots, 0, g.picture_width - 1, channels, 255);
    marks(g, row, g.radius, channels, 0, dots);
}

void mark_over(const Guides& g, int row, int channels, uint8_t* dots) {
    if (g.kind != GuideKind::inside || row >= g.centre_y + (g.radius + 2) * g.aspect) return;
    // White goes first, two dots wider, so that the black leaves a ring of it.
    marks(g, row, g.radius + 2, channels, 255, dots);
    marks(g, row, g.radius, channels, 0, dots);
}
