#include "render/linker.h"

#include <algorithm>
#include <cmath>

namespace {

// The quick half of the hiding test: for every x, the most that a point within reach stands
// in front of x, each point lowered by the least hiding slope k times its distance from x.
// A window of `reach` dots spans at most two blocks of `reach` dots, so its maximum is that
// of the first block's maxima from the window's start on and the second's up to its end
// (van Herk; Gil and Werman), each block reckoning distances from its own start. The right
// windows of x in [b - 1, b - 1 + reach) start in the block at b, the left ones in the block
// at b - reach - 1: the four running maxima of a block go side by side.
struct Blocks {
    int reach;
    float k;
    float* ramp;     // k j for j in 0..reach
    float* maxima;   // 4 * reach: the right block's from j on and the next one's up to j, the same on the left
};

void block_maxima(const uint16_t* right, const uint16_t* left, const Blocks& b) {
    const int r = b.reach;
    float* right_from = b.maxima;
    float* right_to = b.maxima + r;
    float* left_from = b.maxima + 2 * r;
    float* left_to = b.maxima + 3 * r;
    float rf = -1e30f, rt = -1e30f, lf = -1e30f, lt = -1e30f;
    for (int j = 0, back = r - 1; j < r; ++j, --back) {
        right_from[back] = rf = std::max(rf, float(right[back]) - b.ramp[back]);
        right_to[j] = rt = std::max(rt, float(right[r + j]) - b.ramp[j]);
        left_from[back] = lf = std::max(lf, float(left[back]) + b.ramp[back]);
        left_to[j] = lt = std::max(lt, float(left[r + j]) + b.ramp[j]);
    }
}

// front[x] for the `count` dots x = base - 1 + j, j < count.
void fronts(const Blocks& b, int count, float* front) {
    const int r = b.reach;
    const float* right_from = b.maxima;
    const float* right_to = b.maxima + r;
    const float* left_from = b.maxima + 2 * r;
    const float* left_to = b.maxima + 3 * r;
    const float k = b.k, kr = b.ramp[r];
    front[0] = std::max(right_from[0] - k, left_from[0] - kr);
    for (int j = 1; j < count; ++j) {
        float right = std::max(right_from[j] + b.ramp[j - 1], right_to[j - 1] - kr + b.ramp[j - 1]);
        float left = std::max(left_from[j] - kr - b.ramp[j], left_to[j - 1] - b.ramp[j]);
        front[j] = std::max(right, left);
    }
}

}  // namespace



LinkGeometry link_geometry(const Geometry& geometry) {
    LinkGeometry g;
    g.eye = geometry.eye_dots;
    g.mu = geometry.depth_of_field;
    // 2 (2 - mu z) / (mu E), z = depth / 65535, in depth units.
    g.hide_base = static_cast<float>(4.0 * 65535.0 / (g.mu * g.eye));
    g.hide_fall = static_cast<float>(2.0 / g.eye);
    g.hide_least = g.hide_base - g.hide_fall * 65535.0f;
    g.reach = static_cast<int>(65535.0 / g.hide_base) + 1;
    g.margin = 2 * g.reach + 2;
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

void visibility(const LinkGeometry& g, const uint16_t* depth, int width, float* scratch, uint8_t* seen) {
    const int r = g.reach;
    Blocks blocks{r, g.hide_least, scratch, scratch + r + 1};
    for (int j = 0; j <= r; ++j) blocks.ramp[j] = g.hide_least * float(j);
    float* front = scratch + 5 * r + 1;
    for (int base = 1; base <= width; base += r) {
        block_maxima(depth + base, depth + base - r - 1, blocks);
        fronts(blocks, std::min(r, width + 1 - base), front + base - 1);
    }
    for (int x = 0; x < width; ++x) {
        // Half a depth unit of room for the floats' rounding; a point too close to call is tested in full.
        seen[x] = front[x] < float(depth[x]) - 0.5f || visible_to_both(g, depth, x);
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

void link_symmetric(const int32_t* separation, const uint8_t* seen, int width, int row, int32_t* same) {
    for (int x = 0; x < width; ++x) same[x] = x;
    for (int x = 0; x < width; ++x) {
        int s = separation[x];
        int left = x - (s + (s & row & 1)) / 2;
        int right = left + s;
        if (left >= 0 && right < width && seen[x]) tie(same, left, right);
    }
}

void link_classic(const int32_t* separation, int width, int32_t* same) {
    for (int x = 0; x < width; ++x) same[x] = x >= separation[x] ? x - separation[x] : x;
}
