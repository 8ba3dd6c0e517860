#include "reveal/separation_map.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "reveal/parallel_bands.h"

namespace {

// A share of the matched dots below which a separation counts as stray.
constexpr double stray_share = 0.002;

// How many matched dots from `from` on, a `step` at a time, hold its separation within a dot.
int run_from(const float* row, int width, int from, int step) {
    int count = 0;
    for (int x = from; x >= 0 && x < width && row[x] != unmatched && std::abs(row[x] - row[from]) <= 1; x += step) ++count;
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
    int last = -1;   // the last matched dot seen
    for (int x = 0; x <= width; ++x) {
        if (x < width && row[x] == unmatched) continue;
        if (x - last > 1) {
            if (last >= 0 && x < width) {
                std::fill(row + last + 1, row + x, std::max(row[last], row[x]));
            } else if (last >= 0) {
                fill_end(row, width, last + 1, x, last, ends);
            } else if (x < width) {
                fill_end(row, width, 0, x, x, ends);
            }   // else a row without a match, left to its neighbours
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

SeparationRange separations_held(const SeparationMap& map) {
    std::vector<float> matched;
    matched.reserve(map.dots.size());
    for (float s : map.dots) {
        if (s != unmatched) matched.push_back(s);
    }
    if (matched.empty()) return {};
    std::size_t stray = static_cast<std::size_t>(std::floor(stray_share * static_cast<double>(matched.size())));
    std::nth_element(matched.begin(), matched.begin() + stray, matched.end());
    double lowest = matched[stray];
    std::size_t top = matched.size() - 1 - stray;
    std::nth_element(matched.begin(), matched.begin() + top, matched.end());
    return {lowest, matched[top]};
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

SeparationMap coherent_matches(const SeparationMap& map, float within) {
    SeparationMap coherent{map.width, map.height, std::vector<float>(map.dots.size(), unmatched)};
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * map.width + x;
            float value = map.dots[i];
            if (value != unmatched && agreeing_neighbours(map, x, y, value, within) >= 3) coherent.dots[i] = value;
        }
    }
    return coherent;
}

void admit_agreeing(SeparationMap& map, const SeparationMap& candidates, float within) {
    std::vector<float> admitted = map.dots;
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * map.width + x;
            float candidate = candidates.dots[i];
            if (map.dots[i] != unmatched || candidate == unmatched) continue;
            if (agreeing_neighbours(candidates, x, y, candidate, within) >= 3) admitted[i] = candidate;
        }
    }
    map.dots.swap(admitted);
}

// The median of nine is the median of: the largest of the three columns' smallest, the
// median of their medians and the smallest of their largest, each column sorted first. Only
// minimums and maximums, so rows run in vector registers.
void median_filter(SeparationMap& map, int jobs) {
    int width = map.width, height = map.height;
    if (width == 0 || height == 0) return;
    std::vector<float> out(map.dots.size());
    for_each_band(height, 32, jobs, [&](int first, int end) {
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
