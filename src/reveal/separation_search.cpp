#include "reveal/separation_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "reveal/match_rows.h"
#include "reveal/parallel_bands.h"
#include "reveal/separation_map.h"

namespace {

// Below this share of coherently matched dots the picture holds no repeat worth the name.
constexpr double least_matched_share = 0.05;
// The coarse picture: about so many dots across and rows down. Averaging rows keeps a repeat
// where depth changes little over them; a shape a few rows high still spans a window.
constexpr int coarse_width = 1024;
constexpr int coarse_rows = 540;

}  // namespace

int shortest_searched(int width) { return std::clamp(width / 64, 2, 8); }

SeparationSearch find_separations(const StereoPicture& grey, int jobs) {
    SeparationSearch search;
    int floor = shortest_searched(grey.width);
    // Across, never so coarse that the floor falls under four coarse dots.
    search.coarseness = std::clamp(grey.width / coarse_width, 1, std::max(1, floor / 4));
    int down = std::max(1, grey.height / coarse_rows);
    StereoPicture coarse = coarser(grey, search.coarseness, down);
    stretch_contrast(coarse);
    MatchPlan plan;
    plan.lowest = std::max(2, floor / search.coarseness);
    plan.highest = coarse.width / 2;
    plan.linking = Linking::copy_to_right;
    plan.radius_x = 3;
    plan.radius_y = 2;
    plan.first_clear_dip = true;
    if (plan.lowest > plan.highest || coarse.height < 1) return search;

    SeparationMap map{coarse.width, coarse.height, std::vector<float>(coarse.red.size(), unmatched)};
    for_each_band(coarse.height, 4, jobs, [&](int first, int end) {
        match_rows(coarse, plan, first, end, &map.dots[static_cast<std::size_t>(first) * coarse.width]);
    });
    SeparationMap coherent = coherent_matches(map, 1);
    if (matched_share(coherent) < least_matched_share) return search;
    std::vector<SeparationCluster> clusters = separation_clusters(coherent, search.coarseness);
    if (std::getenv("REVEAL_DEBUG")) {
        std::fprintf(stderr, "coarse %dx%d share %.3f\n", coarse.width, coarse.height, matched_share(coherent));
        for (auto& c : clusters) std::fprintf(stderr, "  %d-%d peak %d dots %d\n", c.first, c.last, c.peak, c.dots);
    }
    if (clusters.empty()) return search;
    search.range = SeparationRange{static_cast<double>(clusters.front().first),
                                   static_cast<double>(clusters.back().last)};
    return search;
}
