// The flood fill: scanline spans from an explicit stack, so no picture can overflow the
// call stack. A dot is filled once at most; the fill colour may differ from the boundary.
#include "graphics_kit.h"

#include <vector>

#include "gk_planes.h"

namespace {

struct Seed {
    int x, y;
};

struct Fill {
    Page& page;
    int boundary;
    int colour;
    std::vector<bool> done = std::vector<bool>(screen_width * screen_height, false);
    std::vector<Seed> seeds{};

    bool open(int x, int y) const { return !done[y * screen_width + x] && gk::dot_colour(page, x, y) != boundary; }

    // One seed per run of open dots in columns left..right of row y.
    void seed_row(int y, int left, int right) {
        if (y < 0 || y >= screen_height) return;
        for (int x = left; x <= right; ++x)
            if (open(x, y) && (x == left || !open(x - 1, y))) seeds.push_back({x, y});
    }

    void fill_from(Seed s) {
        if (!open(s.x, s.y)) return;
        int left = s.x, right = s.x;
        while (left > 0 && open(left - 1, s.y)) --left;
        while (right < screen_width - 1 && open(right + 1, s.y)) ++right;
        gk::fill_span(page, s.y, left, right, colour);
        for (int x = left; x <= right; ++x) done[s.y * screen_width + x] = true;
        seed_row(s.y - 1, left, right);
        seed_row(s.y + 1, left, right);
    }
};

}  // namespace

void gk_flood_fill(int x, int y, int boundary) {
    auto& g = machine().graphics;
    if (!gk::on_screen(x, y)) return;
    Fill fill{gk::active_page(g), boundary, g.colour};
    if (!fill.open(x, y)) return;
    fill.seeds.push_back({x, y});
    while (!fill.seeds.empty()) {
        const Seed s = fill.seeds.back();
        fill.seeds.pop_back();
        fill.fill_from(s);
    }
}
