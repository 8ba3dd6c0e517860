#include "reveal/separation_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "reveal/parallel_bands.h"

namespace {

// A share of the matched dots below which a separation counts as stray.
constexpr double stray_share = 0.002;

void fill_row(float* row, int width, float far) {
    int last = -1;   // the last matched dot seen
    for (int x = 0; x <= width; ++x) {
        if (x < width && row[x] == unmatched) continue;
        if (x - last > 1) {
            bool inside = last >= 0 && x < width;
            float fill = inside ? std::max(row[last], row[x]) : far;
            std::fill(row + last + 1, row + x, last < 0 && x == width ? unmatched : fill);
        }
        last = x;
    }
}

bool row_matched(const float* row) { return row[0] != unmatched; }

float median_of_nine(std::array<float, 9>& values) {
    std::nth_element(values.begin(), values.begin() + 4, values.end());
    return values[4];
}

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

void fill_unmatched(SeparationMap& map, float far) {
    int width = map.width;
    for (int y = 0; y < map.height; ++y) fill_row(&map.dots[static_cast<std::size_t>(y) * width], width, far);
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

void median_filter(SeparationMap& map, int jobs) {
    int width = map.width, height = map.height;
    std::vector<float> out(map.dots.size());
    for_each_band(height, 32, jobs, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            for (int x = 0; x < width; ++x) {
                std::array<float, 9> values{};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    int yy = std::clamp(y + dy, 0, height - 1);
                    for (int dx = -1; dx <= 1; ++dx) {
                        int xx = std::clamp(x + dx, 0, width - 1);
                        values[n++] = map.dots[static_cast<std::size_t>(yy) * width + xx];
                    }
                }
                out[static_cast<std::size_t>(y) * width + x] = median_of_nine(values);
            }
        }
    });
    map.dots.swap(out);
}
