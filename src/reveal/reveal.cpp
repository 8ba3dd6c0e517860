#include "reveal/reveal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "reveal/classic_layout.h"
#include "reveal/match_rows.h"
#include "reveal/pair_costs.h"
#include "reveal/parallel_bands.h"
#include "reveal/separation_map.h"
#include "reveal/separation_search.h"
#include "reveal/view_picture.h"

namespace {

constexpr int band_rows = 16;
// Whole dots searched beyond the range, so that its ends are refined like any separation.
constexpr int range_margin = 2;
// Separations given may be a few per cent out: so much more is searched on either side.
constexpr double given_tolerance = 0.05;
// A weaker match, up to this share of chance, counts where it agrees within so many dots
// with the weaker matches around it: a stereogram linked on a finer grid than its dots, and
// one whose surface slopes across a window, match no better.
constexpr float weak_share_of_chance = 0.8f;
constexpr float agreeing_dots = 1.0f;
// The two eyes' matches of a dot differ by more than so many dots where one eye cannot see it.
constexpr float one_eyed_dots = 1.5f;
// The window's half width: random dots are told apart in a narrow window, which keeps rods a
// few dots wide (or shrunk to a few), where a smooth pattern needs a wider one for texture
// enough. Smooth: neighbouring dots differ less than so much of what dots a few apart do.
constexpr int grainy_radius_x = 2;
constexpr int smooth_radius_x = 3;
constexpr double smooth_grain = 0.33;
// Less than this share of dots matched clearly and in agreement with their neighbours, and
// what matched is chance.
constexpr double least_matched_share = 0.3;
// Separations are searched to half a dot: a stereogram scaled down, or linked on a finer
// grid than its dots, repeats between whole dots.
constexpr int parts_of_a_dot = 2;
constexpr double finest_range = 64;
constexpr int classic_near_separation = classic_far_separation - (classic_levels - 1);

// Sure: so many dots matched coherently, their costs' mean share of chance at most so much.
constexpr double sure_matched_share = 0.6;
constexpr double sure_dip_depth = 0.35;
// A tiled pattern is told apart from its tile's repeat when its far plane repeats everywhere
// at the far separation found, within so many dots, nearly every dot that has a pair matched
// (a thin near shape lost in a smooth pattern matches nowhere in the range), and the range
// lies clear of the tile's own repeats: above them, or, for a tile as wide as a strip, above
// the short repeats of its smoothness.
constexpr double told_apart_dots = 2;
constexpr double sure_tiled_share = 0.96;
constexpr double least_tiled_near = 0.5;
// A coarse search that matched fewer of its dots looks for a skew.
constexpr double skew_trigger = 0.7;
// Read for crossed eyes, the near shapes are holes behind the background to the eye that
// links the picture: one narrower than its depth is hidden from one eye throughout and
// leaves a gap no depth edge explains. So many dots in such gaps, and a shape may be lost.
constexpr double most_unexplained_crossed = 0.0065;

double mean_dip(const SeparationMap& coherent, const std::vector<float>& shares) {
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        if (coherent.dots[i] == unmatched) continue;
        sum += shares[i];
        ++count;
    }
    return count ? sum / static_cast<double>(count) : 1;
}

// How unlike neighbouring dots are, as a share of how unlike dots a few apart are: a half or
// more for random dots, less scaled up, a quarter for a smooth pattern.
double grain_of(const StereoPicture& grey) {
    constexpr int apart = 7;
    double next = 0, farther = 0;
    for (int y = 0; y < grey.height; y += 4) {
        const uint8_t* row = &grey.red[static_cast<std::size_t>(y) * grey.width];
        for (int x = 0; x + apart < grey.width; ++x) {
            next += std::abs(row[x + 1] - row[x]);
            farther += std::abs(row[x + apart] - row[x]);
        }
    }
    return farther > 0 ? next / farther : 1;
}

bool tile_told_apart(const Revealed& revealed, int width) {
    const RevealPlan& plan = revealed.plan;
    // A far separation's worth of each row has no pair.
    double paired = 1 - plan.range.far / std::max(1, width);
    return plan.far_repeat && std::abs(plan.range.far - plan.far_repeat) <= told_apart_dots + plan.coarseness &&
           revealed.matched_share >= sure_tiled_share * paired &&
           plan.range.near > std::max<double>(plan.grain_top, least_tiled_near * plan.range.far);
}

std::string dots(double count) { return std::to_string(std::lround(count)) + " dots"; }

RevealPlan nothing(RevealPlan plan, std::string why) {
    plan.found = false;
    plan.why_not = std::move(why);
    return plan;
}

// Clear matches, and the weaker ones beside them.
struct Matches {
    SeparationMap clear;
    SeparationMap weak;
    std::vector<float> shares;  // each dot's best cost's share of chance
};

Matches matched_separations(const StereoPicture& picture, const RevealPlan& plan, int margin, BandWorkers& workers) {
    std::vector<StereoPicture> between;
    // Wide separations are told apart well enough by whole dots.
    int parts = plan.range.far - plan.range.near < finest_range ? parts_of_a_dot : 1;
    for (int part = 1; part < parts; ++part) between.push_back(part_dot_on(picture, part, parts));
    MatchPlan match;
    match.between = &between;
    match.lowest = std::max(2, static_cast<int>(std::floor(plan.range.near)) - margin);
    match.highest = std::min(picture.width - 1, static_cast<int>(std::ceil(plan.range.far)) + margin);
    match.linking = plan.linking;
    match.most_of_chance = weak_share_of_chance;
    match.radius_x = grain_of(picture) < smooth_grain ? smooth_radius_x : grainy_radius_x;
    std::size_t dots = static_cast<std::size_t>(picture.width) * picture.height;
    Matches matches{{picture.width, picture.height, std::vector<float>(dots, unmatched)},
                    {picture.width, picture.height, std::vector<float>(dots, unmatched)},
                    {}};
    matches.shares.assign(dots, 1);
    std::vector<float>& shares = matches.shares;
    workers.for_each_band(picture.height, band_rows, [&](int first, int end) {
        std::size_t at = static_cast<std::size_t>(first) * picture.width;
        match_rows(picture, match, first, end, &matches.weak.dots[at], &shares[at]);
    });
    for (std::size_t i = 0; i < dots; ++i) {
        if (shares[i] < MatchPlan{}.most_of_chance) matches.clear.dots[i] = matches.weak.dots[i];
    }
    return matches;
}

// Dots whose window takes in the assist marks match at the far separation, mark with mark.
void unmatch_assist_marks(SeparationMap& map, int radius) {
    if (map.width < left_assist_mark.right + assist_mark_distance) return;
    for (int y = left_assist_mark.top - radius; y <= left_assist_mark.bottom + radius; ++y) {
        for (int x = left_assist_mark.left - radius; x <= left_assist_mark.right + radius; ++x) {
            map.dots[static_cast<std::size_t>(y) * map.width + x] = unmatched;
        }
    }
}

uint8_t grey_of(float separation, const RevealPlan& plan, bool levels) {
    if (levels) return static_cast<uint8_t>(classic_level_of_separation(separation) * 17);
    return static_cast<uint8_t>(std::lround(255 * depth_of_separation(separation, plan.range)));
}

DepthMap depth_map(const SeparationMap& map, const RevealPlan& plan, bool levels, BandWorkers& workers) {
    DepthMap depth{map.width, map.height, std::vector<uint8_t>(map.dots.size())};
    workers.for_each_band(map.height, band_rows, [&](int first, int end) {
        std::size_t from = static_cast<std::size_t>(first) * map.width, to = static_cast<std::size_t>(end) * map.width;
        std::transform(map.dots.begin() + from, map.dots.begin() + to, depth.grey.begin() + from,
                       [&](float s) { return grey_of(s, plan, levels); });
    });
    return depth;
}

// A picture turned a little repeats poorly along its rows: then along the slant it repeats
// best, if that is better, the grey picture sheared to it.
SeparationSearch searched(StereoPicture& grey, RevealPlan& plan, BandWorkers& workers) {
    SeparationSearch found = find_separations(grey, workers);
    // A pattern that repeats down exactly, at the far separation across, is not turned.
    if (found.share >= skew_trigger || found.far_repeat) return found;
    double skew = skew_of(grey, workers);
    if (skew == 0) return found;
    StereoPicture straightened = sheared(grey, skew, workers);
    SeparationSearch again = find_separations(straightened, workers);
    if (again.share <= found.share) return found;
    plan.skew = skew;
    grey = std::move(straightened);
    return again;
}

DepthMap unsheared(DepthMap depth, double skew, BandWorkers& workers) {
    if (skew == 0) return depth;
    StereoPicture plane{depth.width, depth.height, std::move(depth.grey), {}, {}};
    plane = sheared(plane, -skew, workers);
    depth.grey = std::move(plane.red);
    return depth;
}

RevealPlan planned(const StereoPicture& picture, StereoPicture& grey, const RevealSettings& settings,
                   BandWorkers& workers);

}  // namespace

RevealPlan plan_reveal(const StereoPicture& picture, const RevealSettings& settings) {
    BandWorkers workers(settings.jobs);
    StereoPicture grey = luminance_of(picture, workers);
    return planned(picture, grey, settings, workers);
}

RevealPlan plan_reveal(const StereoPicture& picture, StereoPicture& grey, const RevealSettings& settings) {
    BandWorkers workers(settings.jobs);
    return planned(picture, grey, settings, workers);
}

namespace {

RevealPlan planned(const StereoPicture& picture, StereoPicture& grey, const RevealSettings& settings,
                   BandWorkers& workers) {
    RevealPlan plan;
    plan.classic = has_classic_layout(picture);
    plan.linking = settings.linking.value_or(plan.classic ? Linking::copy_to_right : Linking::symmetric);
    if (settings.separation) {
        plan.range = *settings.separation;
        if (picture.width < 2 * plan.range.far) {
            return nothing(plan, "the picture is " + dots(picture.width) +
                                     " wide, less than twice the far separation of " + dots(plan.range.far));
        }
    } else if (plan.classic) {
        plan.range = {classic_near_separation, classic_far_separation};
    } else if (SeparationSearch found = searched(grey, plan, workers); found.range) {
        plan.range = *found.range;
        plan.coarseness = found.coarseness;
        plan.far_repeat = found.far_repeat;
        plan.grain_top = found.grain_top;
    } else {
        return nothing(plan, "no part of the picture repeats across it at any separation from " +
                                 dots(shortest_searched(picture.width)) +
                                 " to half its width: "
                                 "it does not look like a stereogram");
    }
    plan.found = true;
    return plan;
}

}  // namespace

Revealed reveal_depth(const StereoPicture& picture, const RevealSettings& settings) {
    Revealed revealed;
    BandWorkers workers(settings.jobs);
    StereoPicture grey = luminance_of(picture, workers);
    revealed.plan = planned(picture, grey, settings, workers);
    revealed.tiled = !revealed.plan.classic && tiles_down(grey);
    revealed.depth = DepthMap{picture.width, picture.height,
                              std::vector<uint8_t>(static_cast<std::size_t>(picture.width) * picture.height, 0)};
    if (!revealed.plan.found) return revealed;

    // The classic generator's few colours may share a luminance: it is matched in colour.
    const StereoPicture& matched = revealed.plan.classic ? picture : grey;
    int margin = range_margin + revealed.plan.coarseness;
    if (settings.separation) margin += static_cast<int>(std::ceil(given_tolerance * settings.separation->far));
    Matches matches = matched_separations(matched, revealed.plan, margin, workers);
    SeparationMap& map = matches.clear;
    if (revealed.plan.classic && has_assist_marks(picture)) {
        unmatch_assist_marks(map, MatchPlan{}.radius_x);
        unmatch_assist_marks(matches.weak, MatchPlan{}.radius_x);
    }
    SeparationMap coherent = coherent_matches(map, agreeing_dots, workers);
    revealed.matched_share = matched_share(coherent);
    revealed.dip_depth = mean_dip(coherent, matches.shares);
    if (revealed.matched_share < least_matched_share) {
        revealed.plan = nothing(revealed.plan, "only " + std::to_string(std::lround(100 * revealed.matched_share)) +
                                                   "% of the picture matches itself: it does not look like a "
                                                   "stereogram");
        return revealed;
    }
    if (!settings.separation && !revealed.plan.classic) revealed.plan.range = separations_held(coherent, workers);
    if (settings.cross) revealed.unexplained_share = unexplained_share(map, revealed.plan.range.far);
    admit_agreeing(map, matches.weak, agreeing_dots, workers);
    Clearness clearness{matches.shares, MatchPlan{}.most_of_chance};
    unmatch_one_eyed(map, clearness, matched, revealed.plan.linking, one_eyed_dots, workers);
    fill_hidden_between(map, clearness, matched, revealed.plan.linking, one_eyed_dots, workers);
    fill_unmatched(map, static_cast<float>(revealed.plan.range.far));
    median_filter(map, workers);
    bool levels = revealed.plan.classic && !settings.separation;
    revealed.depth = unsheared(depth_map(map, revealed.plan, levels, workers), revealed.plan.skew, workers);
    // Crossed eyes see a longer separation nearer.
    if (settings.cross) {
        for (uint8_t& grey : revealed.depth.grey) grey = static_cast<uint8_t>(255 - grey);
    }
    if (std::getenv("REVEAL_DEBUG")) {
        std::fprintf(stderr, "matched %.3f dip %.3f unexplained %.5f\n", revealed.matched_share, revealed.dip_depth,
                     revealed.unexplained_share);
    }
    revealed.shapes_hidden = revealed.unexplained_share > most_unexplained_crossed;
    revealed.sure = revealed.matched_share >= sure_matched_share && revealed.dip_depth <= sure_dip_depth &&
                    (!revealed.tiled || tile_told_apart(revealed, picture.width)) && !revealed.shapes_hidden;
    return revealed;
}

StereoPicture reveal_view(const StereoPicture& picture, const RevealSettings& settings, RevealPlan& plan) {
    BandWorkers workers(settings.jobs);
    StereoPicture grey = luminance_of(picture, workers);
    plan = planned(picture, grey, settings, workers);
    if (!plan.found) return {};
    int far = static_cast<int>(std::lround(plan.range.far));
    return sheared(view_picture(grey, far, plan.linking), -plan.skew, workers);
}
