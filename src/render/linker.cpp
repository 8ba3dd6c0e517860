#include "render/linker.h"

#include <cmath>

LinkGeometry link_geometry(const Geometry& geometry) {
    LinkGeometry g;
    g.eye = geometry.eye_dots;
    g.mu = geometry.depth_of_field;
    g.mu_eye = g.mu * g.eye;
    // 2 (2 - mu z) / (mu E), z = depth / 65535, in depth units.
    g.hide_base = static_cast<float>(4.0 * 65535.0 / g.mu_eye);
    g.hide_fall = static_cast<float>(2.0 / g.eye);
    // At depth 0 the test reaches furthest: until 65535 / hide_base dots.
    g.margin = static_cast<int>(std::ceil(65535.0 / g.hide_base)) + 2;
    return g;
}

void separations(const LinkGeometry& g, const uint16_t* depth, int width, int32_t* out) {
    const double mu = g.mu / 65535.0;
    for (int x = 0; x < width; ++x) {
        double mu_z = mu * depth[x];
        out[x] = static_cast<int32_t>((g.eye - g.eye * mu_z) / (2.0 - mu_z) + 0.5);
    }
}

bool visible_to_both(const LinkGeometry& g, const uint16_t* depth, int x) {
    const float d = depth[x];
    const float slope = g.hide_base - g.hide_fall * d;
    for (int t = 1;; ++t) {
        float reach = d + slope * t;
        if (reach > 65535.0f) return true;
        if (depth[x - t] >= reach || depth[x + t] >= reach) return false;
    }
}

// The paper's merge: same[] keeps, for every dot, the nearest dot to its right that it must
// match, so ties are kept as sorted chains and a new tie is merged into them.
static void tie(int32_t* same, int left, int right) {
    for (int l = same[left]; l != left && l != right; l = same[left]) {
        if (l < right) {
            left = l;
        } else {
            same[left] = right;
            left = right;
            right = l;
        }
    }
    same[left] = right;
}

void link_symmetric(const LinkGeometry& g, const uint16_t* depth, const int32_t* separation, int width, int row,
                    int32_t* same) {
    for (int x = 0; x < width; ++x) same[x] = x;
    for (int x = 0; x < width; ++x) {
        int s = separation[x];
        int left = x - (s + (s & row & 1)) / 2;
        int right = left + s;
        if (left >= 0 && right < width && visible_to_both(g, depth, x)) tie(same, left, right);
    }
}

void link_classic(const int32_t* separation, int width, int32_t* same) {
    for (int x = 0; x < width; ++x) same[x] = x >= separation[x] ? x - separation[x] : x;
}
