#include "reveal/separation_map.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "reveal/pair_costs.h"
#include "reveal/parallel_bands.h"

namespace {

// Of the picture's dots: a whole separation held by fewer is stray, a surface that holds
// fewer is chance's (a near object of 0.3% of the picture is a real one).
constexpr double bin_share = 0.00003;
constexpr double surface_share = 0.0008;
// Of a surface's dots, those beyond its ends: the refinement's scatter.
constexpr double end_share = 0.002;

// How many matched dots from `from` on, a `step` at a time, hold its separation within a dot.
int run_from(const float* row, int width, int from, int step) {
    int count = 0;
    for (int x = from; x >= 0 && x < width && row[x] != unmatched && std::abs(row[x] - row[from]) <= 1; x += step)
        ++count;
    return count;
}

// The end gap [first, end) beside the match at `at`: a surface that reaches it goes on as
// far again as it came, the rest is `ends`.
void fill_end(float* row, int width, int first, int end, int at, float ends) {
    float match = row[at], beyond = std::max(match, ends);
    int run = run_from(row, width, at, at < first ? -1 : 1);
    if (at < first) {
        int split = std::min(end, first + run);
        std::fill(row + first, row + split, match);
        std::fill(row + split, row + end, beyond);
    } else {
        int split = std::max(first, end - run);
        std::fill(row + first, row + split, beyond);
        std::fill(row + split, row + end, match);
    }
}

void fill_row(float* row, int width, float ends) {
    int last = -1;  // the last matched dot seen
    for (int x = 0; x <= width; ++x) {
        if (x < width && row[x] == unmatched) continue;
        if (x - last > 1) {
            if (last >= 0 && x < width) {
                std::fill(row + last + 1, row + x, std::max(row[last], row[x]));
            } else if (last >= 0) {
                fill_end(row, width, last + 1, x, last, ends);
            } else if (x < width) {
                fill_end(row, width, 0, x, x, ends);
            }  // else a row without a match, left to its neighbours
        }
        last = x;
    }
}

bool row_matched(const float* row) { return row[0] != unmatched; }

}  // namespace

double matched_share(const SeparationMap& map) {
    if (map.dots.empty()) return 0;
    std::size_t matched = std::count_if(map.dots.begin(), map.dots.end(), [](float s) { return s != unmatched; });
    return static_cast<double>(matched) / static_cast<double>(map.dots.size());
}

std::vector<SeparationCluster> separation_clusters(const SeparationMap& map, double scale) {
    int top = 0;
    for (float s : map.dots) top = std::max(top, static_cast<int>(std::lround(s * scale)));
    std::vector<int> counts(static_cast<std::size_t>(top) + 2, 0);
    for (float s : map.dots) {
        if (s != unmatched) ++counts[static_cast<std::size_t>(std::lround(s * scale))];
    }
    double dots = static_cast<double>(map.dots.size());
    double bin_floor = std::max(2.0, bin_share * dots);
    int gap = std::max(2, static_cast<int>(std::lround(2 * scale)));
    std::vector<SeparationCluster> clusters;
    for (int s = 0; s <= top; ++s) {
        if (counts[s] < bin_floor) continue;
        if (!clusters.empty() && s - clusters.back().last <= gap) {
            clusters.back().last = s;
        } else {
            clusters.push_back({s, s, 0, s});
        }
        SeparationCluster& c = clusters.back();
        c.dots += counts[s];
        if (counts[s] > counts[c.peak]) c.peak = s;
    }
    std::erase_if(clusters, [&](const SeparationCluster& c) { return c.dots < surface_share * dots; });
    // Where surfaces at a and b meet, chains of two links repeat at a + b, and beside a surface
    // that copies dots b - a on, at b - a: echoes, fewer dots than either, beyond or short of both.
    std::erase_if(clusters, [&](const SeparationCluster& c) {
        for (const SeparationCluster& a : clusters) {
            for (const SeparationCluster& b : clusters) {
                if (&a == &c || &b == &c || a.peak > b.peak || c.dots >= a.dots || c.dots >= b.dots) continue;
                if (std::abs(a.peak + b.peak - c.peak) <= gap) return true;
                if (c.peak < a.peak && std::abs(b.peak - a.peak - c.peak) <= gap) return true;
            }
        }
        return false;
    });
    return clusters;
}

SeparationRange separations_held(const SeparationMap& map) {
    std::vector<SeparationCluster> clusters = separation_clusters(map, 1);
    if (clusters.empty()) return {};
    // Within the nearest and the farthest surfaces, the ends their dots reach but a few.
    auto inside = [&](const SeparationCluster& c) {
        std::vector<float> held;
        for (float s : map.dots) {
            if (s != unmatched && s >= c.first - 0.5f && s < c.last + 0.5f) held.push_back(s);
        }
        return held;
    };
    std::vector<float> nearest = inside(clusters.front()), farthest = inside(clusters.back());
    auto few = [](const std::vector<float>& v) {
        return static_cast<std::size_t>(end_share * static_cast<double>(v.size()));
    };
    std::nth_element(nearest.begin(), nearest.begin() + few(nearest), nearest.end());
    std::size_t top = farthest.size() - 1 - few(farthest);
    std::nth_element(farthest.begin(), farthest.begin() + top, farthest.end());
    return {nearest[few(nearest)], farthest[top]};
}

void fill_unmatched(SeparationMap& map, float ends) {
    int width = map.width;
    for (int y = 0; y < map.height; ++y) fill_row(&map.dots[static_cast<std::size_t>(y) * width], width, ends);
    // Still unmatched now means a whole row without a match.
    int nearest = -1;
    for (int y = 0; y < map.height; ++y) {
        if (row_matched(&map.dots[static_cast<std::size_t>(y) * width])) {
            nearest = y;
            break;
        }
    }
    if (nearest < 0) return;
    for (int y = 0; y < map.height; ++y) {
        float* row = &map.dots[static_cast<std::size_t>(y) * width];
        if (row_matched(row)) {
            nearest = y;
            continue;
        }
        std::copy_n(&map.dots[static_cast<std::size_t>(nearest) * width], width, row);
    }
}

namespace {

// How many of the four matches two dots away agree with `value` within `within` dots.
int agreeing_neighbours(const SeparationMap& map, int x, int y, float value, float within) {
    auto agrees = [&](int xx, int yy) {
        if (xx < 0 || yy < 0 || xx >= map.width || yy >= map.height) return 0;
        float other = map.dots[static_cast<std::size_t>(yy) * map.width + xx];
        return other != unmatched && std::abs(other - value) <= within ? 1 : 0;
    };
    return agrees(x - 2, y) + agrees(x + 2, y) + agrees(x, y - 2) + agrees(x, y + 2);
}

}  // namespace

SeparationMap coherent_matches(const SeparationMap& map, float within, BandWorkers& workers) {
    SeparationMap coherent{map.width, map.height, std::vector<float>(map.dots.size(), unmatched)};
    workers.for_each_band(map.height, 32, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            for (int x = 0; x < map.width; ++x) {
                std::size_t i = static_cast<std::size_t>(y) * map.width + x;
                float value = map.dots[i];
                if (value != unmatched && agreeing_neighbours(map, x, y, value, within) >= 3) coherent.dots[i] = value;
            }
        }
    });
    return coherent;
}

void admit_agreeing(SeparationMap& map, const SeparationMap& candidates, float within, BandWorkers& workers) {
    std::vector<float> admitted = map.dots;
    workers.for_each_band(map.height, 32, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            for (int x = 0; x < map.width; ++x) {
                std::size_t i = static_cast<std::size_t>(y) * map.width + x;
                float candidate = candidates.dots[i];
                if (map.dots[i] != unmatched || candidate == unmatched) continue;
                if (agreeing_neighbours(candidates, x, y, candidate, within) >= 3) admitted[i] = candidate;
            }
        }
    });
    map.dots.swap(admitted);
}

namespace {

// Rows this far above and below a dot are compared too, and a run's neighbouring rows: a run
// is often a dot or two wide, but may lie along a thin shape's edge.
constexpr int dot_rows = 3;
constexpr int run_rows = 1;
// Dots repeat at a separation when their pairs there cost less than so much of what pairs at
// unrelated separations cost.
constexpr double repeat_share = 0.5;
constexpr double unrelated[] = {0.77, 0.89, 1.13, 1.29};

// The mean cost of the pairs at `separation` of the dots [first, end) of a row; -1 when none
// lies inside.
double pair_cost(const StereoPicture& picture, int row, int first, int end, int separation, Linking linking) {
    int width = picture.width, offset = anchor_offset(separation, linking);
    long sum = 0, count = 0;
    bool colour = !picture.green.empty();
    std::size_t at = static_cast<std::size_t>(row) * width;
    for (int x = std::max(first, offset); x < std::min(end, width - separation + offset); ++x) {
        std::size_t l = at + x - offset, r = l + separation;
        int cost = std::abs(picture.red[l] - picture.red[r]);
        if (colour) cost += std::abs(picture.green[l] - picture.green[r]) + std::abs(picture.blue[l] - picture.blue[r]);
        sum += std::min(cost, pair_cost_ceiling);
        ++count;
    }
    return count ? static_cast<double>(sum) / static_cast<double>(count) : -1;
}

// Whether the dots [first, end) of the rows around y repeat at the separation, each row at the
// whole separation either side of it that it repeats at better (a surface may slope down the
// rows); true when there is nothing to tell by.
bool repeats_at(const StereoPicture& picture, int y, int first, int end, float separation, Linking linking,
                int rows_around) {
    double best = 0, chance = 0;
    int rows = 0, tried = 0;
    for (int row = std::max(0, y - rows_around); row <= std::min(picture.height - 1, y + rows_around); ++row) {
        double least = -1;
        for (int whole : {static_cast<int>(std::floor(separation)), static_cast<int>(std::ceil(separation))}) {
            double cost = pair_cost(picture, row, first, end, whole, linking);
            if (cost >= 0 && (least < 0 || cost < least)) least = cost;
        }
        if (least < 0) continue;
        best += least, ++rows;
        for (double times : unrelated) {
            double cost =
                pair_cost(picture, row, first, end, static_cast<int>(std::lround(times * separation)), linking);
            if (cost >= 0) chance += cost, ++tried;
        }
    }
    if (rows == 0 || tried == 0) return true;
    return best / rows < repeat_share * chance / tried;
}

// The nearest separation farther than `than` by more than `within`, from `from` a `step` at
// a time; unmatched if none.
float farther_beyond(const float* row, int width, int from, int step, float than, float within) {
    for (int x = from; x >= 0 && x < width; x += step) {
        if (row[x] != unmatched && row[x] > than + within) return row[x];
    }
    return unmatched;
}

}  // namespace

void unmatch_one_eyed(SeparationMap& map, const Clearness& clearness, const StereoPicture& picture, Linking linking,
                      float within, BandWorkers& workers) {
    int width = map.width;
    workers.for_each_band(map.height, 32, [&](int first, int end) {
        // Each dot's pairs: as the left dot, as the right dot; the separation and its share.
        std::vector<float> left(width), right(width), left_share(width), right_share(width);
        auto pair_of = [&](float s, int x) {
            int whole = static_cast<int>(std::lround(s));
            int l = x - anchor_offset(whole, linking);
            return std::pair{l, l + whole};
        };
        // A dot copied on from the left may be copied on again: a left dot can have several right dots.
        bool copied_on = linking == Linking::copy_from_left;
        for (int y = first; y < end; ++y) {
            float* row = &map.dots[static_cast<std::size_t>(y) * width];
            const float* share = &clearness.shares[static_cast<std::size_t>(y) * width];
            std::fill(left.begin(), left.end(), unmatched);
            std::fill(right.begin(), right.end(), unmatched);
            std::fill(left_share.begin(), left_share.end(), 2.0f);
            std::fill(right_share.begin(), right_share.end(), 2.0f);
            for (int x = 0; x < width; ++x) {
                if (row[x] == unmatched) continue;
                auto [l, r] = pair_of(row[x], x);
                if (l >= 0 && l < width && share[x] < left_share[l]) left[l] = row[x], left_share[l] = share[x];
                if (r >= 0 && r < width && share[x] < right_share[r]) right[r] = row[x], right_share[r] = share[x];
            }
            for (int x = 0; x < width; ++x) {
                if (row[x] == unmatched || share[x] < clearness.clear) continue;
                auto [l, r] = pair_of(row[x], x);
                bool seen_left = l < 0 || l >= width || copied_on || std::abs(left[l] - row[x]) <= within;
                bool seen_right = r < 0 || r >= width || std::abs(right[r] - row[x]) <= within;
                if (!seen_left || !seen_right || !repeats_at(picture, y, x - 1, x + 2, row[x], linking, dot_rows)) {
                    row[x] = unmatched;
                }
            }
        }
    });
}

void fill_hidden_between(SeparationMap& map, const Clearness& clearness, const StereoPicture& picture, Linking linking,
                         float within, BandWorkers& workers) {
    int width = map.width;
    workers.for_each_band(map.height, 32, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            float* row = &map.dots[static_cast<std::size_t>(y) * width];
            const float* share = &clearness.shares[static_cast<std::size_t>(y) * width];
            int last = -1;  // the last clear match
            for (int x = 0; x < width; ++x) {
                if (row[x] == unmatched || share[x] >= clearness.clear) continue;
                if (last >= 0 && x - last > 1 && std::abs(row[x] - row[last]) <= within) {
                    float surface = std::max(row[x], row[last]);
                    if (!repeats_at(picture, y, last + 1, x, surface, linking, run_rows)) {
                        float behind = std::max(farther_beyond(row, width, last, -1, surface, within),
                                                farther_beyond(row, width, x, 1, surface, within));
                        if (behind != unmatched) std::fill(row + last + 1, row + x, behind);
                    }
                }
                last = x;
            }
        }
    });
}

// The median of nine is the median of: the largest of the three columns' smallest, the
// median of their medians and the smallest of their largest, each column sorted first. Only
// minimums and maximums, so rows run in vector registers.
void median_filter(SeparationMap& map, BandWorkers& workers) {
    int width = map.width, height = map.height;
    if (width == 0 || height == 0) return;
    std::vector<float> out(map.dots.size());
    workers.for_each_band(height, 32, [&](int first, int end) {
        std::vector<float> low(width + 2), middle(width + 2), high(width + 2);
        for (int y = first; y < end; ++y) {
            const float* above = &map.dots[static_cast<std::size_t>(std::max(y - 1, 0)) * width];
            const float* here = &map.dots[static_cast<std::size_t>(y) * width];
            const float* below = &map.dots[static_cast<std::size_t>(std::min(y + 1, height - 1)) * width];
            for (int x = 0; x < width; ++x) {
                float a = above[x], b = here[x], c = below[x];
                float small = std::min(a, b), large = std::max(a, b);
                low[x + 1] = std::min(small, c);
                high[x + 1] = std::max(large, c);
                middle[x + 1] = std::max(small, std::min(large, c));
            }
            low[0] = low[1], middle[0] = middle[1], high[0] = high[1];
            low[width + 1] = low[width], middle[width + 1] = middle[width], high[width + 1] = high[width];
            float* row = &out[static_cast<std::size_t>(y) * width];
            for (int x = 0; x < width; ++x) {
                float lows = std::max(std::max(low[x], low[x + 1]), low[x + 2]);
                float highs = std::min(std::min(high[x], high[x + 1]), high[x + 2]);
                float m0 = middle[x], m1 = middle[x + 1], m2 = middle[x + 2];
                float middles = std::max(std::min(m0, m1), std::min(std::max(m0, m1), m2));
                float small = std::min(lows, highs), large = std::max(lows, highs);
                row[x] = std::max(small, std::min(large, middles));
            }
        }
    });
    map.dots.swap(out);
}
