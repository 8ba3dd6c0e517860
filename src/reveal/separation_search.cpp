#include "reveal/separation_search.h"

#include <algorithm>
#include <cmath>

#include "reveal/match_rows.h"
#include "reveal/pair_costs.h"
#include "reveal/parallel_bands.h"
#include "reveal/separation_map.h"

namespace {

constexpr int rows_sampled = 32;
// Below this share of matched dots the picture holds no repeat worth the name.
constexpr double least_matched_share = 0.05;
// Shares of the matched dots: a separation held by a strong share is a surface of its own,
// one held by a weak share only belongs with separations near it.
constexpr double strong_share = 0.02;
constexpr double weak_share = 0.002;

// How many matched dots hold each whole separation.
struct Histogram {
    int lowest = 0;
    std::vector<int> counts;
    int total = 0;
    int at(int s) const { return s >= lowest && s < lowest + static_cast<int>(counts.size()) ? counts[s - lowest] : 0; }
};

Histogram histogram(const SeparationMap& map, int lowest, int highest) {
    Histogram h{lowest, std::vector<int>(highest - lowest + 1, 0), 0};
    for (float s : map.dots) {
        if (s == unmatched) continue;
        int whole = std::clamp(static_cast<int>(std::lround(s)), lowest, highest);
        ++h.counts[whole - lowest];
        ++h.total;
    }
    return h;
}

// Where a surface at a and one at b meet, chains of two links match at a + b: an echo, held
// by fewer dots than either.
class SeparationsHeld {
public:
    explicit SeparationsHeld(const Histogram& h) : h_(h), held_(h.counts.size(), false) {}

    SeparationRange find() {
        std::vector<int> seeds = strong_separations();
        for (int s : seeds) {
            if (held(s) || echo(s)) continue;
            hold(s);
            grow(s, -1);
            grow(s, +1);
        }
        int first = -1, last = -1;
        for (int s = h_.lowest; s < h_.lowest + static_cast<int>(held_.size()); ++s) {
            if (!held(s)) continue;
            if (first < 0) first = s;
            last = s;
        }
        return {static_cast<double>(first), static_cast<double>(last)};
    }

private:
    // By their counts, most first; at least the most held one.
    std::vector<int> strong_separations() const {
        std::vector<int> seeds;
        for (int i = 0; i < static_cast<int>(h_.counts.size()); ++i) {
            if (h_.counts[i] >= strong_share * h_.total) seeds.push_back(h_.lowest + i);
        }
        auto most = std::max_element(h_.counts.begin(), h_.counts.end());
        if (seeds.empty()) seeds.push_back(h_.lowest + static_cast<int>(most - h_.counts.begin()));
        std::sort(seeds.begin(), seeds.end(), [&](int a, int b) { return h_.at(a) > h_.at(b); });
        return seeds;
    }

    // Weakly held separations next to a held one (gaps of a few dots allowed: stepped depths).
    void grow(int s, int direction) {
        int gap = std::max(2, s / 16);
        for (int t = s + direction, last = s; std::abs(t - last) <= gap; t += direction) {
            if (t < h_.lowest || t >= h_.lowest + static_cast<int>(held_.size())) return;
            if (h_.at(t) < std::max(3.0, weak_share * h_.total) || held(t) || echo(t)) continue;
            hold(t);
            last = t;
        }
    }

    bool echo(int s) const {
        for (int a = h_.lowest; 2 * a <= s + 1; ++a) {
            if (!held(a)) continue;
            for (int b = std::max(a, s - a - 1); b <= s - a + 1; ++b) {
                if (held(b) && h_.at(s) < h_.at(a) && h_.at(s) < h_.at(b)) return true;
            }
        }
        return false;
    }

    bool held(int s) const {
        int i = s - h_.lowest;
        return i >= 0 && i < static_cast<int>(held_.size()) && held_[i];
    }
    void hold(int s) { held_[s - h_.lowest] = true; }

    const Histogram& h_;
    std::vector<bool> held_;
};

}  // namespace

int shortest_searched(int width) { return std::max(4, width / 64); }

// Windows one dot short of a row pair's height and wide, so that a few rows suffice.
std::optional<SeparationRange> find_separations(const StereoPicture& picture, int jobs) {
    MatchPlan plan;
    plan.lowest = shortest_searched(picture.width);
    plan.highest = picture.width / 2;
    plan.linking = Linking::copy_to_right;
    plan.radius_x = 12;
    plan.radius_y = 1;
    plan.first_clear_dip = true;
    if (plan.lowest > plan.highest || picture.height < 1) return std::nullopt;
    // Half dots too: a stereogram scaled down repeats between whole dots.
    std::vector<StereoPicture> between{part_dot_on(picture, 1, 2)};
    plan.between = &between;

    int rows = std::min(picture.height, rows_sampled);
    SeparationMap sampled{picture.width, rows, std::vector<float>(static_cast<std::size_t>(picture.width) * rows)};
    for_each_band(rows, 1, jobs, [&](int first, int end) {
        for (int k = first; k < end; ++k) {
            int y = static_cast<int>((k + 0.5) * picture.height / rows);
            match_rows(picture, plan, y, y + 1, &sampled.dots[static_cast<std::size_t>(k) * picture.width]);
        }
    });
    if (matched_share(sampled) < least_matched_share) return std::nullopt;
    return SeparationsHeld(histogram(sampled, plan.lowest, plan.highest)).find();
}
