// Each dot's separation, found or filled in.
#pragma once

#include <vector>

#include "reveal/match_rows.h"
#include "reveal/parallel_bands.h"

struct SeparationMap {
    int width = 0;
    int height = 0;
    std::vector<float> dots;  // row by row; `unmatched` where no match was found
};

// The share of dots matched.
double matched_share(const SeparationMap& map);
// Runs of whole separations (in dots, the map's times `scale`) that hold a surface: enough
// dots, and no echo of two others. Nearest first.
struct SeparationCluster {
    int first = 0, last = 0;
    int dots = 0;
    int peak = 0;        // the separation most of them hold
    bool small = false;  // too few dots for a surface but well above chance: a thin shape, or a pattern's grain
};
std::vector<SeparationCluster> separation_clusters(const SeparationMap& map, double scale);
std::vector<SeparationCluster> separation_clusters(const SeparationMap& map, double scale, BandWorkers& workers);
// The separations the surfaces hold, from the nearest one's near end to the farthest one's
// far end. Empty (0, 0) when nothing matched.
SeparationRange separations_held(const SeparationMap& map);
SeparationRange separations_held(const SeparationMap& map, BandWorkers& workers);

// Unmatched dots take the farther (longer) of their row's nearest matched separations on
// either side, for a surface in front hides the background beside it. Those at the row's
// ends, whose pairs leave the picture so that it holds no depth there, take the nearest
// match for as many dots as its surface spans before it, and beyond those the farther of it
// and `ends` (the far plane's): a surface reaching the side goes on, a thin shape near it is
// not drawn out to the edge. Rows with no match take their nearest row's.
void fill_unmatched(SeparationMap& map, float ends = unmatched);
// The matches three of whose four matches two dots away agree with them within `within`
// dots: a stereogram's separations change smoothly or in steps, chance's do not.
SeparationMap coherent_matches(const SeparationMap& map, float within, BandWorkers& workers);
// Unmatched dots of `map` take their match in `candidates` where three of the four
// candidates two dots away agree with it within `within` dots.
void admit_agreeing(SeparationMap& map, const SeparationMap& candidates, float within, BandWorkers& workers);
// How clearly each dot matched: its best cost's share of chance, and the share under which a
// match is clear.
struct Clearness {
    const std::vector<float>& shares;
    float clear = 0.5f;
};

// Hidden from one eye, a dot has no true pair, yet windows that take in a nearer surface's edge
// beside it match it unclearly (a share of chance of `clear` or more) at that surface's
// separation. Each eye sees a dot of the picture once, so each dot is one pair's left dot and
// one pair's right dot: of the matches whose pair (as `linking` places it) takes a dot, the
// clearest is that eye's (copied on from the left, a dot may be copied on again, so there a
// left dot tells nothing). An unclear match is unmatched where either eye's match of its left
// or right dot differs from it by more than `within` dots, or where its own dots do not repeat
// at its separation. Clear ones stay: in a smooth pattern a thin shape's edge matches less
// clearly than the background beside it.
void unmatch_one_eyed(SeparationMap& map, const Clearness& clearness, const StereoPicture& picture, Linking linking,
                      float within, BandWorkers& workers);
// Runs of unmatched dots and unclear matches between clear matches of one surface (within
// `within` dots) where the picture does not repeat at its separation: background behind a
// surface on both sides, which one eye or neither sees, and which windows beside the surfaces
// match by chance. Such a run takes the nearest farther surface beyond either side, the
// farther of the two.
void fill_hidden_between(SeparationMap& map, const Clearness& clearness, const StereoPicture& picture, Linking linking,
                         float within, BandWorkers& workers);
// Of the dots, those in runs along a row that nothing matched and that no depth edge nearby
// explains: a surface hides from one eye the dots beside it, up to half the far separation
// away, where the separations either side of it differ. Unexplained, a run is a shape that
// was not found: one behind the background, narrower than the separations differ, is hidden
// from one eye throughout.
double unexplained_share(const SeparationMap& map, double far);
// Each dot the median of its 3x3 neighbourhood.
void median_filter(SeparationMap& map, BandWorkers& workers);
