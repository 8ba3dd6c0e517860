// What every picture of a render shares once the settings meet a size: the geometry, the
// links, the dots (with the tile or the colours they are drawn from) and the guides. A still
// render and each frame of an animation are made from one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/colourer.h"
#include "render/render_settings.h"
#include "render/row_maker.h"

struct RenderPlan {
    RenderPlan() = default;
    // The row plan's dots point into the plan itself.
    RenderPlan(const RenderPlan&) = delete;
    RenderPlan& operator=(const RenderPlan&) = delete;

    RowPlan rows;
    Pattern pattern;
    std::vector<uint8_t> palette;
    int height = 0;          // the picture's rows, the guide strip's besides
    bool two_level = false;  // every dot black or white
    std::string note;        // what the user should know: a tile that does not fit the far plane
};

// "" when planned; else what is wrong, naming the file at fault (the tile, the colours) or
// saying the picture is too narrow or too high for its guides: an exit code of 1.
std::string plan_render(const RenderSettings& settings, int width, int height, RenderPlan& plan);

// The workers a render of width x height takes when the settings leave it open.
int render_jobs(const RenderSettings& settings, int width, int height);
