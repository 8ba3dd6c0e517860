// The hidden depth map of a single-image stereogram, found by matching the picture with itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reveal/separation_geometry.h"
#include "reveal/stereo_picture.h"

struct RevealSettings {
    std::optional<SeparationRange> separation;  // else the range the picture holds
    std::optional<Linking> linking;             // else the classic generator's, for its shape
    bool cross = false;                         // made for crossed eyes: depth the other way round
    int jobs = 0;                               // 0: one per core
};

struct DepthMap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> grey;  // brighter is nearer, row by row
};

// The separations to look between and how the picture links, from the settings and the picture.
struct RevealPlan {
    bool found = false;  // false: no repeat to look for; `why_not` says so
    std::string why_not;
    bool classic = false;  // the classic generator's shape: depth as its 16 levels
    Linking linking = Linking::symmetric;
    SeparationRange range;
    int coarseness = 1;  // dots the range found may be out by
    double skew = 0;     // the slope its rows were straightened by, rows per dot
    int far_repeat = 0;  // a tiled pattern's far separation, where its far plane repeats everywhere
    int grain_top = 0;   // ... and, if its tile is narrower, the longest repeat of the tile's own
};
RevealPlan plan_reveal(const StereoPicture& picture, const RevealSettings& settings);
// With the picture's luminance_of already at hand: straightened when the picture is skewed.
RevealPlan plan_reveal(const StereoPicture& picture, StereoPicture& grey, const RevealSettings& settings);

struct Revealed {
    RevealPlan plan;           // range: the one given, or the one found
    DepthMap depth;            // all black (flat, at the far plane) when nothing was found
    double matched_share = 0;  // of the dots, those with a clear match their neighbours agree with
    double dip_depth = 1;      // their best costs' mean share of chance: 0 perfect, 1 none
    bool tiled = false;        // a pattern that repeats down too, whose own repeat may pass for depth
    // Read for crossed eyes: of the dots, those in gaps of the matches no depth edge explains,
    // and whether they are so many that a shape hidden from one eye may have been lost.
    double unexplained_share = 0;
    bool shapes_hidden = false;
    bool sure = false;  // clear enough, and the tile's repeat told apart, that the map is to be trusted
};
Revealed reveal_depth(const StereoPicture& picture, const RevealSettings& settings);

// The picture for the eyes (view_picture) of a stereogram's brightness, at the far separation
// found as reveal_depth finds it, straightened and put back if the picture was turned; 0x0
// when nothing was found (`plan` says why).
StereoPicture reveal_view(const StereoPicture& picture, const RevealSettings& settings, RevealPlan& plan);
