#include "reveal/separation_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "reveal/match_rows.h"
#include "reveal/pair_costs.h"
#include "reveal/parallel_bands.h"
#include "reveal/separation_map.h"

namespace {

// Below this share of coherently matched dots the picture holds no repeat worth the name.
constexpr double least_matched_share = 0.05;
// The coarse picture: about so many dots across and rows down. Averaging rows keeps a repeat
// where depth changes little over them; a shape a few rows high still spans a window.
constexpr int coarse_width = 1024;
constexpr int coarse_rows = 540;
// Skews are tried up to so many degrees either way, on a coarser picture still.
constexpr double most_skew = 2;
constexpr int skew_rows = 135;
constexpr double least_skewed_share = 0.2;
// A tiled pattern repeats down the picture too, every tile's height: a dip in the costs of
// columns matched with themselves shifted down, under this share of their mean, or a share
// of dots the same at that shift so much above the shares two rows either way (random dots:
// under 0.02).
constexpr int shortest_tile = 8;
constexpr int tile_columns = 48;
constexpr double tile_dip = 0.7;
constexpr double tile_standing = 0.05;
// In a tiled pattern, repeats shorter than half the far separation are the pattern's grain.
constexpr double least_of_far_when_tiled = 0.5;
// The far plane of a tiled pattern repeats exactly, dot for dot: within so many levels of
// grey, on every so many rows. A surface holds at least this share of what the best held.
constexpr int same_grey = 3;
constexpr int profile_rows = 4;
constexpr double widely_held = 0.5;
// A tile's grain: a separation held by more than so many times the dots when each dot takes
// its shortest clear repeat as when it takes its longest.
constexpr double grain_loss = 2;
// A tile narrower than the far separation: its grain stands out of its neighbours by at least
// this share of what the far separation does (a tile as wide as a strip: under 0.01).
constexpr double least_grain = 0.03;

}  // namespace

int shortest_searched(int width) { return std::clamp(width / 64, 2, 8); }

namespace {

// The dots of a map (in coarse dots of `scale` dots) that hold s within a coarse dot.
long held_at(const SeparationMap& map, int s, int scale) {
    return std::count_if(map.dots.begin(), map.dots.end(),
                         [&](float d) { return d != unmatched && std::abs(d * scale - s) <= scale; });
}

// The coherently matched coarse separations of a grey picture, up to `highest` dots (0: half
// the width): each dot's shortest clear repeat, or its longest.
SeparationMap coarse_matches(const StereoPicture& grey, int across, int rows, bool half_dots, BandWorkers& workers,
                             int highest = 0, bool longest = false) {
    int floor = shortest_searched(grey.width);
    int down = std::max(1, grey.height / rows);
    StereoPicture coarse = coarser(grey, across, down, workers);
    stretch_contrast(coarse);
    MatchPlan plan;
    plan.lowest = std::max(2, floor / across);
    plan.highest = highest ? std::min(coarse.width / 2, highest / across + 1) : coarse.width / 2;
    plan.linking = Linking::copy_to_right;
    // Five coarse dots across keep a rod a few dots wide (or shrunk to a few); the window's
    // rows make up the texture, fewer where coarse dots span several.
    plan.radius_x = 2;
    plan.radius_y = across > 1 ? 2 : 3;
    plan.first_clear_dip = true;
    plan.longest_clear_dip = longest;
    // Half dots too: a stereogram scaled down repeats between whole dots.
    std::vector<StereoPicture> between;
    if (half_dots) between.push_back(part_dot_on(coarse, 1, 2));
    plan.between = half_dots ? &between : nullptr;
    SeparationMap map{coarse.width, coarse.height, std::vector<float>(coarse.red.size(), unmatched)};
    if (plan.lowest > plan.highest || coarse.height < 1) return map;
    workers.for_each_band(coarse.height, 4, [&](int first, int end) {
        match_rows(coarse, plan, first, end, &map.dots[static_cast<std::size_t>(first) * coarse.width]);
    });
    // Where the longest pair leaves the picture, the longest repeat left is no depth.
    if (longest) {
        for (int y = 0; y < coarse.height; ++y) {
            float* row = &map.dots[static_cast<std::size_t>(y) * coarse.width];
            std::fill(row + std::max(0, coarse.width - plan.highest), row + coarse.width, unmatched);
        }
    }
    return coherent_matches(map, 1, workers);
}

int coarseness_of(int width) {
    // Never so coarse that the floor falls under two coarse dots.
    return std::clamp(width / coarse_width, 1, std::max(1, shortest_searched(width) / 2));
}

// How a tiled pattern repeats: the far plane's separation, and how much of it the tile's own
// width holds too.
struct TiledRepeats {
    int far = 0;  // 0: none clear
    double grain = 0;
};

TiledRepeats tiled_repeats(const StereoPicture& grey, BandWorkers& workers) {
    int w = grey.width, lowest = shortest_searched(w), highest = w / 2;
    if (highest < lowest) return {};
    std::vector<double> held(static_cast<std::size_t>(highest) + 1, 0);
    workers.for_each_band(highest - lowest + 1, 8, [&](int first, int end) {
        for (int s = lowest + first; s < lowest + end; ++s) {
            long same = 0, pairs = 0;
            for (int y = 0; y < grey.height; y += profile_rows) {
                const uint8_t* row = &grey.red[static_cast<std::size_t>(y) * w];
                for (int x = s; x < w; ++x) same += std::abs(row[x] - row[x - s]) <= same_grey;
                pairs += w - s;
            }
            held[s] = static_cast<double>(same) / static_cast<double>(std::max(1L, pairs));
        }
    });
    // A surface repeats at twice its separation too, a tile's grain inside strips hardly.
    std::vector<double> twice(held.size(), 0);
    double most = 0;
    for (int s = lowest; 2 * s + 1 <= highest; ++s) {
        twice[s] = std::min(held[s], std::max({held[2 * s - 1], held[2 * s], held[2 * s + 1]}));
        most = std::max(most, twice[s]);
    }
    // The best held that is no multiple of a shorter one held widely.
    std::vector<int> held_widely;
    for (int s = lowest; 2 * s + 1 <= highest; ++s) {
        if (twice[s] < widely_held * most || twice[s] < twice[s - 1] || twice[s] < twice[s + 1]) continue;
        bool multiple = std::any_of(held_widely.begin(), held_widely.end(), [&](int t) {
            int k = static_cast<int>(std::lround(static_cast<double>(s) / t));
            return k >= 2 && std::abs(s - k * t) <= k;
        });
        if (!multiple) held_widely.push_back(s);
    }
    if (held_widely.empty()) return {};
    // A tile p dots wide repeats at p where a strip goes on past it, and at the far
    // separation less p where the next strip starts it again: two peaks.
    TiledRepeats repeats{
        *std::max_element(held_widely.begin(), held_widely.end(), [&](int a, int b) { return twice[a] < twice[b]; }),
        0};
    // Exact repeats stand out of their neighbours', which a smooth pattern's short shifts do not.
    auto standing = [&](int s) {
        return s - 2 < lowest || s + 2 > highest ? 0 : held[s] - std::max(held[s - 2], held[s + 2]);
    };
    double far = standing(repeats.far);
    for (int s = lowest; s <= repeats.far / 2 && far > 0; ++s) {
        repeats.grain = std::max(repeats.grain, std::min(standing(s), standing(repeats.far - s)) / far);
    }
    if (std::getenv("REVEAL_DEBUG")) std::fprintf(stderr, "far repeat %d, grain %.2f\n", repeats.far, repeats.grain);
    return repeats;
}

}  // namespace

StereoPicture sheared(const StereoPicture& grey, double slope, BandWorkers& workers) {
    StereoPicture out = grey;
    if (slope == 0) return out;
    int w = grey.width, h = grey.height;
    // Each column's shift, whole rows and 256ths, so that the picture is then gone through row by row.
    std::vector<int> wholes(static_cast<std::size_t>(w)), parts(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        double shift = slope * (x - w / 2.0);
        wholes[x] = static_cast<int>(std::floor(shift));
        parts[x] = static_cast<int>(std::lround((shift - wholes[x]) * 256));
    }
    auto shear = [&](const std::vector<uint8_t>& in, std::vector<uint8_t>& plane) {
        if (in.empty()) return;
        workers.for_each_band(h, 32, [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                uint8_t* row = &plane[static_cast<std::size_t>(y) * w];
                for (int x = 0; x < w; ++x) {
                    int a = std::clamp(y + wholes[x], 0, h - 1), b = std::clamp(y + wholes[x] + 1, 0, h - 1);
                    int value = ((256 - parts[x]) * in[static_cast<std::size_t>(a) * w + x] +
                                 parts[x] * in[static_cast<std::size_t>(b) * w + x] + 128) >>
                                8;
                    row[x] = static_cast<uint8_t>(value);
                }
            }
        });
    };
    shear(grey.red, out.red);
    shear(grey.green, out.green);
    shear(grey.blue, out.blue);
    return out;
}

// Rows slanted by the slope repeat along the slant: the slope whose shear repeats best, found
// coarsely over wide steps and then finer around the best.
double skew_of(const StereoPicture& grey, BandWorkers& workers) {
    // The coarse search looks at brightness alone: only that is sheared.
    const StereoPicture brightness{grey.width, grey.height, grey.red, {}, {}};
    auto share = [&](double slope) {
        return matched_share(coarse_matches(sheared(brightness, slope, workers), 2 * coarseness_of(grey.width),
                                            skew_rows, false, workers));
    };
    double best = 0, straight = share(0), best_share = straight;
    for (double step : {0.5, 0.25, 0.125}) {
        // Finer steps only about a slant that repeats clearly better than the rows do.
        if (step < 0.5 && best_share < std::max(2 * straight, least_skewed_share)) break;
        double around = best;
        for (double degrees = -most_skew; degrees <= most_skew + 1e-9; degrees += step) {
            double slope = std::tan(degrees * M_PI / 180);
            if (step < 0.5 && std::abs(slope - around) > 1.01 * std::tan(2 * step * M_PI / 180)) continue;
            if (std::abs(slope - around) < 1e-9) continue;
            double here = share(slope);
            if (here > best_share) best = slope, best_share = here;
        }
    }
    return best;
}

SeparationSearch find_separations(const StereoPicture& grey, BandWorkers& workers) {
    SeparationSearch search;
    search.coarseness = coarseness_of(grey.width);
    SeparationMap coherent = coarse_matches(grey, search.coarseness, coarse_rows, true, workers);
    search.share = matched_share(coherent);
    if (search.share < least_matched_share) return search;
    std::vector<SeparationCluster> clusters = separation_clusters(coherent, search.coarseness);
    bool debug = std::getenv("REVEAL_DEBUG");
    auto show = [&](const char* what, const SeparationMap& map) {
        if (!debug) return;
        std::fprintf(stderr, "%s %dx%d share %.3f\n", what, map.width, map.height, matched_share(map));
        for (auto& c : separation_clusters(map, search.coarseness))
            std::fprintf(stderr, "  %d-%d peak %d dots %d\n", c.first, c.last, c.peak, c.dots);
    };
    show("coarse", coherent);
    search.tiled = tiles_down(grey);
    TiledRepeats repeats = search.tiled ? tiled_repeats(grey, workers) : TiledRepeats{};
    search.far_repeat = repeats.far;
    if (repeats.far && repeats.grain >= least_grain) {
        // Whole dots, and none beyond the far plane's: in a smooth pattern a shift a little
        // longer than the far plane's may dip clearly too.
        int highest = std::max(search.far_repeat, clusters.empty() ? 0 : clusters.back().last) + search.coarseness;
        SeparationMap longest = coarse_matches(grey, search.coarseness, coarse_rows, false, workers, highest, true);
        search.share = std::max(search.share, matched_share(longest));
        // The grain's dots move to the far separation when the longest repeat is taken; a
        // surface's stay, or come from the grain. The tile's width and the rest of the strip
        // go together, both found by the shortest repeats.
        auto grain = [&](int s) {
            return held_at(coherent, s, search.coarseness) > grain_loss * held_at(longest, s, search.coarseness);
        };
        auto found = [&](int s) {
            return std::any_of(clusters.begin(), clusters.end(), [&](const SeparationCluster& c) {
                return c.first - search.coarseness <= s && s <= c.last + search.coarseness;
            });
        };
        search.grain_top = 1;
        for (const SeparationCluster& c : clusters) {
            int rest = search.far_repeat - c.peak;
            if (grain(c.peak) && found(rest)) search.grain_top = std::max({search.grain_top, c.peak, rest});
        }
        clusters = separation_clusters(longest, search.coarseness);
        // In a pattern, a small surface is more likely its grain than a thin shape.
        std::erase_if(clusters, [&](const SeparationCluster& c) { return c.small || grain(c.peak); });
        show("longest", longest);
    } else if (search.tiled && !clusters.empty()) {
        double shortest = least_of_far_when_tiled * clusters.back().peak;
        std::erase_if(clusters, [&](const SeparationCluster& c) { return c.last < shortest; });
    }
    if (debug) {
        for (auto& c : clusters)
            std::fprintf(stderr, "  kept %d-%d peak %d dots %d\n", c.first, c.last, c.peak, c.dots);
    }
    if (clusters.empty()) return search;
    search.range =
        SeparationRange{static_cast<double>(clusters.front().first), static_cast<double>(clusters.back().last)};
    return search;
}

bool tiles_down(const StereoPicture& grey) {
    int w = grey.width, h = grey.height;
    if (h < 2 * shortest_tile || w < 1) return false;
    int columns = std::min(w, tile_columns);
    // The sampled columns' even and odd rows apart and in a row each, so that every pair
    // of a period is a run of neighbouring bytes, not a stride down the picture.
    int half = (h + 1) / 2;
    std::vector<uint8_t> even(static_cast<std::size_t>(columns) * half), odd(even.size());
    for (int y = 0; y < h; ++y) {
        std::vector<uint8_t>& rows = y % 2 ? odd : even;
        for (int c = 0; c < columns; ++c) {
            int x = static_cast<int>((c + 0.5) * w / columns);
            rows[static_cast<std::size_t>(c) * half + y / 2] = grey.red[static_cast<std::size_t>(y) * w + x];
        }
    }
    std::vector<double> costs, same;
    for (int period = shortest_tile; period <= h / 2; ++period) {
        int count = (h - period + 1) / 2;  // the even rows y with y + period inside
        const std::vector<uint8_t>& shifted = period % 2 ? odd : even;
        long sum = 0, alike = 0;
        for (int c = 0; c < columns; ++c) {
            const uint8_t* top = &even[static_cast<std::size_t>(c) * half];
            const uint8_t* below = &shifted[static_cast<std::size_t>(c) * half + period / 2];
            unsigned column = 0, column_alike = 0;
            for (int k = 0; k < count; ++k) {
                int difference = std::abs(top[k] - below[k]);
                column += static_cast<unsigned>(difference);
                column_alike += difference <= same_grey;
            }
            sum += column;
            alike += column_alike;
        }
        long pairs = static_cast<long>(columns) * count;
        costs.push_back(static_cast<double>(sum) / static_cast<double>(std::max(1L, pairs)));
        same.push_back(static_cast<double>(alike) / static_cast<double>(std::max(1L, pairs)));
    }
    double mean = 0;
    for (double c : costs) mean += c;
    mean /= static_cast<double>(costs.size());
    // Not at the shortest shifts: a smooth picture differs least from itself shifted least.
    auto least = std::min_element(costs.begin(), costs.end());
    if (least - costs.begin() > 2 && *least < tile_dip * mean) return true;
    // Where depth changes down the picture the tile repeats in the far plane only, but there
    // exactly: the shift at which so many more dots are the same than two rows either way.
    double most = 0;
    for (std::size_t i = 2; i + 2 < same.size(); ++i)
        most = std::max(most, same[i] - std::max(same[i - 2], same[i + 2]));
    return most >= tile_standing;
}
