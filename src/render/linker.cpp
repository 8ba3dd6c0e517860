#include "render/linker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Depths are compared in 1/256 of a depth unit, so that the least hiding slope keeps its
// fraction. A running maximum never falls below -k, so it cannot overflow.
constexpr int fixed_one = 256;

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
    g.margin = g.reach + 1;
    return g;
}

// Built for AVX2 as well, chosen when the program starts; the same numbers either way, as
// the divisions are exact and no multiply is fused with an add.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define DOTWEAVE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define DOTWEAVE_VECTOR_CLONES
#endif

DOTWEAVE_VECTOR_CLONES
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

// The quick half of the test takes every point of the row, however far, each lowered by the
// least hiding slope k times its distance: a point is surely seen when none then stands
// in front of it. To the right that is R(x) = max(depth[x + 1], R(x + 1)) - k, to the left
// L(x) = max(depth[x - 1], L(x - 1)) - k: one pass each way. Points beyond the hiding test's
// reach only make the quick half more careful, and those it cannot vouch for are tested in
// full. k is rounded down, which makes it more careful still.
// A row whose neighbouring dots never differ by the least hiding slope (a whole depth unit
// short of it, for the full test's floats) hides nothing: no point can rise in front of
// another faster than it climbs itself, and the margins' far plane hides nothing either.
// Most rows of smooth depth are such.
DOTWEAVE_VECTOR_CLONES
static bool hides_nothing(const LinkGeometry& g, const uint16_t* depth, int width, bool wrap) {
    const int steep = static_cast<int>(g.hide_least) - 1;
    int most = 0;
    for (int x = 0; x + 1 < width; ++x) most = std::max(most, std::abs(int(depth[x + 1]) - int(depth[x])));
    if (wrap && width > 1) most = std::max(most, std::abs(int(depth[0]) - int(depth[width - 1])));
    return most < steep;
}

void visibility(const LinkGeometry& g, const uint16_t* depth, int width, int32_t* scratch, uint8_t* seen, bool wrap) {
    if (hides_nothing(g, depth, width, wrap)) {
        std::fill_n(seen, width, 1);
        return;
    }
    const int32_t k = static_cast<int32_t>(g.hide_least * fixed_one);
    int32_t* right = scratch;
    int32_t most = 0;
    for (int x = width - 1; x >= 0; --x) {
        most = std::max(most, int32_t(depth[x + 1]) * fixed_one) - k;
        right[x] = most;
    }
    most = 0;
    for (int x = 0; x < width; ++x) {
        most = std::max(most, int32_t(depth[x - 1]) * fixed_one) - k;
        bool surely = std::max(most, right[x]) < int32_t(depth[x]) * fixed_one;
        seen[x] = surely || visible_to_both(g, depth, x);
    }
}

// The paper's merge: same[] keeps, for every dot, the nearest dot to its right that it must
// match, so links are kept as sorted chains and a new link is merged into them.
static void merge_link(int32_t* same, int left, int right) {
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

void start_links(int width, int32_t* same) {
    for (int x = 0; x < width; ++x) same[x] = x;
}

// Most points link a dot that is still free: that is told before the merge is called.
void link_symmetric_part(const int32_t* separation, const uint8_t* seen, int first, int count, const SymmetricRow& row,
                         int32_t* same) {
    const uint32_t up = row.odd_rounds_up;
    const int width = row.width;
    for (int i = 0; i < count; ++i) {
        const int x = first + i;
        uint32_t s = separation[i];
        int left = x - static_cast<int>((s + (s & up)) >> 1);
        int right = left + static_cast<int>(s);
        if (!seen[x]) continue;
        if (left < 0 || right >= width) {
            if (!row.wrap) continue;
            // Around the seam: the pair in order on the row, so that chains stay sorted.
            if (left < 0) left += width;
            else right -= width;
            if (left > right) std::swap(left, right);
        }
        int linked = same[left];
        if (linked == left) same[left] = right;
        else if (linked != right) merge_link(same, left, right);
    }
}

void link_symmetric(const int32_t* separation, const uint8_t* seen, const SymmetricRow& row, int32_t* same) {
    start_links(row.width, same);
    link_symmetric_part(separation, seen, 0, row.width, row, same);
}

void link_classic_part(const int32_t* separation, int first, int count, int32_t* same) {
    for (int i = 0; i < count; ++i) {
        const int x = first + i;
        same[x] = x >= separation[i] ? x - separation[i] : x;
    }
}

void link_classic(const int32_t* separation, int width, int32_t* same) {
    link_classic_part(separation, 0, width, same);
}
