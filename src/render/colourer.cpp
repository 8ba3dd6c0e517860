#include "render/colourer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "render/noise.h"

namespace {

// What a dot with a colour of its own is given at dot x of the fine grid.
class FreshColour {
public:
    // `origin`: the fine dot that blocks of dots line up with, so that their copies do too.
    FreshColour(const Dots& dots, int factor, int row, int origin)
        : dots_(dots),
          across_(factor * dots.dot_width),
          origin_(dots.dot_width > 1 ? origin : 0),
          stream_(row_stream(dots.seed, row / dots.dot_height)) {
        if (const Pattern* p = dots.pattern) {
            // Both products stay far inside 64 bits for scales within the allowed range.
            int64_t v = static_cast<int64_t>(std::floor(row / dots.pattern_scale_down)) % p->height;
            tile_row_ = &p->samples[std::size_t(v) * p->width * p->channels];
            tile_step_ = 1.0 / (factor * dots.pattern_scale);
        }
    }

    // Random dots are picture dots (or blocks of them): the fine dots of one share its noise.
    template <int channels>
    void put(int x, uint8_t* out) const {
        if (dots_.pattern) return put_tile<channels>(x, out);
        if (dots_.flat) return (void)std::memcpy(out, dots_.flat_colour, channels);
        int from = x - origin_;
        uint64_t noise = noise_at(stream_, (from >= 0 ? from : from - across_ + 1) / across_);
        if (dots_.palette) {
            uint64_t count = dots_.palette->size() / 3;
            std::memcpy(out, &(*dots_.palette)[(uint32_t(noise >> 32) * count >> 32) * 3], 3);
            return;
        }
        // Grey dots behind a texture are grey in RGB.
        switch (dots_.kind) {
            case DotKind::bw: std::memset(out, uint32_t(noise) < dots_.black_below ? 0 : 255, channels); break;
            case DotKind::grey: std::memset(out, static_cast<uint8_t>(noise >> 56), channels); break;
            case DotKind::colour:
                out[0] = static_cast<uint8_t>(noise >> 56);
                out[1] = static_cast<uint8_t>(noise >> 48);
                out[2] = static_cast<uint8_t>(noise >> 40);
                break;
        }
    }

private:
    template <int channels>
    void put_tile(int x, uint8_t* out) const {
        const Pattern& p = *dots_.pattern;
        int64_t u = static_cast<int64_t>(std::floor(x * tile_step_)) % p.width;
        if (u < 0) u += p.width;
        const uint8_t* from = tile_row_ + u * p.channels;
        for (int c = 0; c < channels; ++c) out[c] = from[p.channels == channels ? c : 0];
    }

    const Dots& dots_;
    int across_;
    int origin_;
    uint64_t stream_;
    const uint8_t* tile_row_ = nullptr;
    double tile_step_ = 1.0;
};

// Copies a dot's colour; an RGB dot moves as four bytes, the fourth being a byte of the
// neighbour that is made next (`spare` -1: the dot before, +1: the dot after), which that
// dot then writes over.
template <int channels>
void copy_dot(const uint8_t* from, uint8_t* out, int spare) {
    if constexpr (channels == 1) {
        out[0] = from[0];
    } else if (spare == 0) {
        std::memcpy(out, from, 3);
    } else {
        int shift = spare < 0 ? -1 : 0;
        uint32_t four;
        std::memcpy(&four, from + shift, 4);
        std::memcpy(out + shift, &four, 4);
    }
}

// How far a chain that ends at free dot x would go on (`way` 1 to the right, -1 to the
// left): the separation of the point it would have been linked about, half of one further on.
// Not over an edge of the surface (the separation there a twelfth or more away from x's):
// there it would echo the edge. Then `no_step`.
constexpr int no_step = 1 << 30;
int continued_step(const LinkedRow& r, int x, int way) {
    int half = x + way * (r.separation[x] / 2);
    int step = half >= 0 && half < r.width ? r.separation[half] : r.separation[x];
    return std::abs(step - r.separation[x]) > r.separation[x] / 12 ? no_step : step;
}

// Where every chain's colour is handed out from its right end (or left, for classic links)
// and no texture is laid on. A tile's free dot takes the colour of the dot one separation
// further on, as if its chain went on: the tile's own column there would be out of step
// with the copies about it. Not beside a dot of a colour of its own, though: that one is
// the tile's own column, and so is then this.
template <int channels>
void resolve_in_one_pass(const Dots& dots, const FreshColour& fresh, const LinkedRow& r, uint8_t* colours,
                         uint8_t* own) {
    const bool go_on = dots.pattern && r.rightward;
    bool beside_fresh = true;  // whether the dot to the right took a colour of its own
    auto one = [&](int x, int spare) {
        uint8_t* out = colours + std::size_t(x) * channels;
        int from = r.same[x];
        if (from == x && go_on && !beside_fresh) {
            int step = continued_step(r, x, 1);
            if (step != no_step && x + step < r.width) from = x + step;
        }
        beside_fresh = from == x;
        if (own) own[x] = from == x;
        if (from == x) return fresh.put<channels>(x, out);
        copy_dot<channels>(colours + std::size_t(from) * channels, out, spare);
    };
    if (r.rightward) {
        for (int x = r.width - 1; x >= 1; --x) one(x, -1);
        one(0, 0);
    } else {
        for (int x = 0; x + 1 < r.width; ++x) one(x, 1);
        one(r.width - 1, 0);
    }
}

// Any start and any texture, for symmetric links: each chain's colour is kept at its right
// end (its root). A chain on the texture takes the colour of its point nearest the start;
// any other takes a colour of its own at its dot nearest the start (its anchor), or, on a
// tile, goes on from the dot one separation nearer the start. Chains are handed out nearest
// first, so that dot's colour is always there.
template <int channels>
void resolve_from_start(const Dots& dots, const FreshColour& fresh, const LinkedRow& r, int32_t* scratch,
                        uint8_t* colours, uint8_t* own) {
    const int w = r.width;
    int32_t* root = scratch;
    int32_t* anchor = scratch + w;
    int32_t* nearest = scratch + 2 * w;   // how near the start a chain's textured point is
    int32_t* fresh_at = scratch + 3 * w;  // 1 where an anchor took a colour of its own
    for (int x = w - 1; x >= 0; --x) root[x] = r.same[x] == x ? x : root[r.same[x]];
    const int c = dots.start == Start::left ? 0 : dots.start == Start::right ? w - 1 : w / 2;
    std::fill_n(nearest, w, INT_MAX);
    if (dots.texture) {
        const uint32_t up = r.odd_rounds_up;
        for (int p = 0; p < w; ++p) {
            const uint8_t* t = r.texture + std::size_t(p / r.factor) * 4;
            if (!r.seen[p] || r.depth[p] == 0 || t[3] < 128) continue;
            uint32_t s = r.separation[p];
            int left = p - static_cast<int>((s + (s & up)) >> 1), right = left + static_cast<int>(s);
            if (left < 0 || right >= w) {
                if (!r.wrap) continue;
                left = left < 0 ? left + w : left;
            }
            int chain = root[left];
            int near = std::abs(p - c);
            if (near >= nearest[chain]) continue;
            nearest[chain] = near;
            std::memcpy(colours + std::size_t(chain) * channels, t, channels);
        }
    }
    std::fill_n(anchor, w, -1);
    for (int x = w - 1; x > c; --x) anchor[root[x]] = x;
    for (int x = 0; x <= c && x < w; ++x) {
        int a = anchor[root[x]];
        if (a < 0 || a <= c || c - x <= a - c) anchor[root[x]] = x;
    }
    std::fill_n(fresh_at, w, 0);
    auto place = [&](int x) {
        const int chain = root[x];
        if (anchor[chain] != x) return;
        if (own) own[x] = 1;
        if (nearest[chain] != INT_MAX) return;
        uint8_t* out = colours + std::size_t(chain) * channels;
        int beside = x > c ? x - 1 : x + 1;
        if (dots.pattern && x != c && !fresh_at[beside]) {
            int step = continued_step(r, x, x > c ? -1 : 1);
            int on = step == no_step ? x : x > c ? x - step : x + step;
            if (on >= 0 && on < w && std::abs(on - c) < std::abs(x - c) && nearest[root[on]] == INT_MAX) {
                if (own) own[x] = 0;
                return (void)std::memcpy(out, colours + std::size_t(root[on]) * channels, channels);
            }
        }
        fresh_at[x] = 1;
        fresh.put<channels>(x, out);
    };
    for (int d = 0; c - d >= 0 || c + d < w; ++d) {
        if (c + d < w) place(c + d);
        if (d > 0 && c - d >= 0) place(c - d);
    }
    for (int x = 0; x < w; ++x) {
        if (root[x] != x)
            std::memcpy(colours + std::size_t(x) * channels, colours + std::size_t(root[x]) * channels, channels);
    }
    if (own) {
        for (int x = 0; x < w; ++x) own[x] = anchor[root[x]] == x && own[x];
    }
}

template <int channels>
void resolve(const Dots& dots, const FreshColour& fresh, const LinkedRow& r, int32_t* scratch, uint8_t* colours,
             uint8_t* own) {
    if (!r.rightward || (dots.start == Start::right && !dots.texture)) {
        resolve_in_one_pass<channels>(dots, fresh, r, colours, own);
    } else {
        resolve_from_start<channels>(dots, fresh, r, scratch, colours, own);
    }
}

}  // namespace

uint32_t black_below(double density) {
    return static_cast<uint32_t>(std::lround(std::clamp(density, 0.0, 1.0) * 4294967295.0));
}

int dot_channels(const Dots& dots) {
    if (dots.texture || dots.palette) return 3;
    if (dots.pattern) return dots.pattern->channels;
    return dots.kind == DotKind::colour ? 3 : 1;
}

void colour_row(const Dots& dots, const LinkedRow& row, int32_t* scratch, uint8_t* colours, uint8_t* own) {
    const int origin = !row.rightward || dots.start == Start::left ? 0
                       : dots.start == Start::right                ? row.width
                                                                   : row.width / 2;
    FreshColour fresh(dots, row.factor, row.row, origin);
    if (dot_channels(dots) == 1) resolve<1>(dots, fresh, row, scratch, colours, own);
    else resolve<3>(dots, fresh, row, scratch, colours, own);
}

void sample_down(const uint8_t* fine, int width, int factor, int channels, uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        for (int c = 0; c < channels; ++c) {
            unsigned sum = factor / 2;
            for (int k = 0; k < factor; ++k) sum += fine[(std::size_t(x) * factor + k) * channels + c];
            out[std::size_t(x) * channels + c] = static_cast<uint8_t>(sum / factor);
        }
    }
}
