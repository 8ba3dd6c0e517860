#include "reveal/separation_map.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <utility>

#include "reveal/pair_costs.h"
#include "reveal/parallel_bands.h"

namespace {

// Of the picture's dots: a whole separation held by fewer is stray, a surface that holds
// fewer is chance's (a near object of 0.3% of the picture is a real one). Thin rods keep
// fewer coherent matches still (a window wider than a rod matches the background too): a
// surface in front down to a smaller share counts when its busiest separation stands well
// above chance's, the count of the separations beside no surface, all but their busiest tenth.
constexpr double bin_share = 0.00003;
constexpr double surface_share = 0.0008;
constexpr double small_surface_share = 0.0001;
constexpr double above_chance = 5;
constexpr double chance_quantile = 0.9;
// A gap no depth edge explains is so many dots at least; an edge, a step of more than so many
// dots, explains those up to half the far separation and so many dots more away.
constexpr int shortest_unexplained = 3;
constexpr float edge_step = 1.5f;
constexpr int edge_reach = 4;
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

// std::lround of a separation, which is never negative, without a call into the library.
int rounded(double separation) { return static_cast<int>(separation + 0.5); }

// Rows counted together on one worker.
constexpr int count_rows = 64;

// How many matched dots round to each whole separation (in dots, the map's times `scale`),
// and one more, empty, at the end.
std::vector<int> whole_counts(const SeparationMap& map, double scale, BandWorkers& workers) {
    std::vector<std::vector<int>> bands((map.height + count_rows - 1) / count_rows);
    workers.for_each_band(map.height, count_rows, [&](int first, int end) {
        std::vector<int>& counts = bands[static_cast<std::size_t>(first / count_rows)];
        counts.assign(2, 0);
        auto from = map.dots.begin() + static_cast<std::ptrdiff_t>(first) * map.width;
        auto to = map.dots.begin() + static_cast<std::ptrdiff_t>(end) * map.width;
        for (auto s = from; s != to; ++s) {
            if (*s == unmatched) continue;
            std::size_t whole = static_cast<std::size_t>(rounded(*s * scale));
            if (whole + 2 > counts.size()) counts.resize(whole + 2, 0);
            ++counts[whole];
        }
    });
    std::vector<int> counts(2, 0);
    for (const std::vector<int>& band : bands) {
        if (band.size() > counts.size()) counts.resize(band.size(), 0);
        for (std::size_t i = 0; i < band.size(); ++i) counts[i] += band[i];
    }
    return counts;
}

// The rank-th smallest of the matched separations in [low, high), as std::nth_element would
// pick it, without a copy of them all: positive floats order as their bits do, so they are
// counted by their upper 16 bits, then among those with the upper bits that hold the rank by
// the next 8, then by the last 8.
class RankedSelection {
public:
    RankedSelection(float low, float high) : low_(low), high_(high) {
        base_ = bits(low) >> 16;
        buckets_.assign((bits(high) >> 16) - base_ + 1, 0);
    }

    // The separations with the bits known so far, counted by their next bits.
    void count(const SeparationMap& map, BandWorkers& workers) {
        std::vector<std::vector<std::size_t>> bands((map.height + count_rows - 1) / count_rows);
        workers.for_each_band(map.height, count_rows, [&](int first, int end) {
            std::vector<std::size_t>& counts = bands[static_cast<std::size_t>(first / count_rows)];
            counts.assign(buckets_.size(), 0);
            auto from = map.dots.begin() + static_cast<std::ptrdiff_t>(first) * map.width;
            auto to = map.dots.begin() + static_cast<std::ptrdiff_t>(end) * map.width;
            for (auto s = from; s != to; ++s) {
                if (!inside(*s) || (level_ > 0 && bits(*s) >> (key_shift() + 8) != known_)) continue;
                ++counts[((bits(*s) >> key_shift()) & (level_ > 0 ? 0xFF : 0xFFFF)) - base_];
            }
        });
        std::fill(buckets_.begin(), buckets_.end(), 0);
        for (const std::vector<std::size_t>& band : bands) {
            for (std::size_t i = 0; i < band.size(); ++i) buckets_[i] += band[i];
        }
    }
    std::size_t size() const {
        std::size_t total = 0;
        for (std::size_t n : buckets_) total += n;
        return total;
    }
    // The bits of the bucket the rank falls in are known now, and the rank within it; false
    // when all the bits are.
    bool narrow(std::size_t& rank) {
        uint32_t chosen = 0;
        for (; rank >= buckets_[chosen]; ++chosen) rank -= buckets_[chosen];
        known_ = level_ > 0 ? known_ << 8 | chosen : chosen + base_;
        if (++level_ == 3) return false;
        base_ = 0;
        buckets_.assign(256, 0);
        return true;
    }
    float value() const {
        float s;
        std::memcpy(&s, &known_, sizeof s);
        return s;
    }

private:
    static uint32_t bits(float s) {
        uint32_t b;
        std::memcpy(&b, &s, sizeof b);
        return b;
    }
    bool inside(float s) const { return s != unmatched && s >= low_ && s < high_; }
    int key_shift() const { return 16 - 8 * level_; }

    float low_, high_;
    int level_ = 0;       // 0: by the upper 16 bits, 1: the next 8, 2: the last 8
    uint32_t known_ = 0;  // the bits above the level's
    uint32_t base_ = 0;   // the first bucket's bits
    std::vector<std::size_t> buckets_;
};

// The shortest separation held at all: shorter ones were not searched.
std::size_t least_searched(const std::vector<int>& counts) {
    auto first = std::find_if(counts.begin(), counts.end(), [](int n) { return n > 0; });
    return static_cast<std::size_t>(first - counts.begin());
}

}  // namespace

double matched_share(const SeparationMap& map) {
    if (map.dots.empty()) return 0;
    std::size_t matched = std::count_if(map.dots.begin(), map.dots.end(), [](float s) { return s != unmatched; });
    return static_cast<double>(matched) / static_cast<double>(map.dots.size());
}

std::vector<SeparationCluster> separation_clusters(const SeparationMap& map, double scale) {
    BandWorkers one(1);
    return separation_clusters(map, scale, one);
}

std::vector<SeparationCluster> separation_clusters(const SeparationMap& map, double scale, BandWorkers& workers) {
    std::vector<int> counts = whole_counts(map, scale, workers);
    int top = static_cast<int>(counts.size()) - 2;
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
    // Chance's count, from the separations searched (from the shortest held) beside no surface.
    std::vector<int> beside;
    for (int s = static_cast<int>(least_searched(counts)); s <= top; ++s) {
        bool near_surface = std::any_of(clusters.begin(), clusters.end(), [&](const SeparationCluster& c) {
            return c.dots >= surface_share * dots && s >= c.first - gap && s <= c.last + gap;
        });
        if (!near_surface) beside.push_back(counts[s]);
    }
    int chance = 0;
    if (!beside.empty()) {
        auto at =
            beside.begin() + static_cast<std::ptrdiff_t>(chance_quantile * static_cast<double>(beside.size() - 1));
        std::nth_element(beside.begin(), at, beside.end());
        chance = *at;
    }
    // Only in front of the farthest surface, for a thin hole behind it is seen by one eye only
    // and matches nowhere, and not so far in front that the near plane would lie under half the
    // far one's separation, where a caption's letters repeat and few stereograms reach.
    int farthest = 0;
    for (const SeparationCluster& c : clusters) {
        if (c.dots >= surface_share * dots) farthest = c.first;
    }
    for (SeparationCluster& c : clusters) c.small = c.dots < surface_share * dots;
    std::erase_if(clusters, [&](const SeparationCluster& c) {
        if (!c.small) return false;
        return c.dots < small_surface_share * dots || counts[c.peak] < above_chance * chance || c.last >= farthest ||
               2 * c.first < farthest;
    });
    // Where surfaces at a and b meet, chains of two links repeat at a + b, and beside a surface
    // that copies dots b - a on, at b - a: echoes, fewer dots than either, beyond or short of both.
    // A surface repeats at every multiple of its separation too, and scaled up, some multiple may
    // be matched as clearly as a small surface (a pattern's grain, many separations wide, may be
    // a big one's divisor).
    std::erase_if(clusters, [&](const SeparationCluster& c) {
        for (const SeparationCluster& a : clusters) {
            int times = a.peak > 0 ? static_cast<int>(std::lround(static_cast<double>(c.peak) / a.peak)) : 0;
            if (&a != &c && c.dots < surface_share * dots && c.dots < a.dots && times >= 2 &&
                std::abs(c.peak - times * a.peak) <= times * gap) {
                return true;
            }
        }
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
    BandWorkers one(1);
    return separations_held(map, one);
}

SeparationRange separations_held(const SeparationMap& map, BandWorkers& workers) {
    std::vector<SeparationCluster> clusters = separation_clusters(map, 1, workers);
    if (clusters.empty()) return {};
    // Within the nearest and the farthest surfaces, the ends their dots reach but a few.
    auto few = [](std::size_t count) { return static_cast<std::size_t>(end_share * static_cast<double>(count)); };
    auto end_of = [&](const SeparationCluster& c, bool far) {
        RankedSelection selection(c.first - 0.5f, c.last + 0.5f);
        selection.count(map, workers);
        std::size_t size = selection.size();
        std::size_t rank = far ? size - 1 - few(size) : few(size);
        while (selection.narrow(rank)) selection.count(map, workers);
        return selection.value();
    };
    return {end_of(clusters.front(), false), end_of(clusters.back(), true)};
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

// In place: only the candidates' neighbours are read, and a dot of the map only by itself.
void admit_agreeing(SeparationMap& map, const SeparationMap& candidates, float within, BandWorkers& workers) {
    workers.for_each_band(map.height, 32, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            for (int x = 0; x < map.width; ++x) {
                std::size_t i = static_cast<std::size_t>(y) * map.width + x;
                float candidate = candidates.dots[i];
                if (map.dots[i] != unmatched || candidate == unmatched) continue;
                if (agreeing_neighbours(candidates, x, y, candidate, within) >= 3) map.dots[i] = candidate;
            }
        }
    });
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
    int offset = anchor_offset(separation, linking);
    AnchorSpan inside = paired_anchors(picture.width, separation, offset);
    AnchorSpan dots{std::clamp(first, inside.first, inside.end), std::clamp(end, inside.first, inside.end)};
    if (dots.first >= dots.end) return -1;
    thread_local std::vector<uint8_t> costs;
    costs.resize(static_cast<std::size_t>(picture.width));
    pair_cost_row(picture, picture, false, row, separation, offset, dots, costs.data());
    long sum = std::accumulate(costs.begin() + dots.first, costs.begin() + dots.end, 0L);
    return static_cast<double>(sum) / static_cast<double>(dots.end - dots.first);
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

double unexplained_share(const SeparationMap& map, double far) {
    int reach = static_cast<int>(std::ceil(far / 2)) + edge_reach;
    std::size_t unexplained = 0;
    for (int y = 0; y < map.height; ++y) {
        const float* row = &map.dots[static_cast<std::size_t>(y) * map.width];
        int last = -1;
        for (int x = 0; x < map.width; ++x) {
            if (row[x] == unmatched) continue;
            int run = x - last - 1;
            if (last >= 0 && run >= shortest_unexplained) {
                float side = std::max(row[last], row[x]);
                bool edge = false;
                for (int at = std::max(0, last - reach); at < std::min(map.width, x + reach) && !edge; ++at) {
                    edge = row[at] != unmatched && std::abs(row[at] - side) > edge_step;
                }
                if (!edge) unexplained += static_cast<std::size_t>(run);
            }
            last = x;
        }
    }
    return map.dots.empty() ? 0 : static_cast<double>(unexplained) / static_cast<double>(map.dots.size());
}
