// Everything that makes a stereogram what it is, as the command line gives it.
#pragma once

#include <cstdint>
#include <string>

#include "render/colourer.h"
#include "render/geometry.h"
#include "render/guides.h"

constexpr int render_max_side = 32768;
constexpr int render_max_oversample = 8;

struct RenderSettings {
    // The viewing geometry, unless `far` is set: then the near and far planes' separations.
    double dpi = 96;
    double eye_inches = 2.5;
    double depth_of_field = 1.0 / 3.0;
    int near = 0;
    int far = 0;

    int width = 0;                 // the picture's size; 0: the depth map's own
    int height = 0;
    int oversample = 1;            // the linking's grid is this many times finer across
    DotKind dots = DotKind::colour;
    double density = 0.5;          // bw: the share of black dots
    std::string pattern;           // a tile instead of random dots, when named
    double pattern_scale = 1.0;
    bool cross = false;
    GuideKind guides = GuideKind::none;
    bool classic = false;          // left-to-right linking instead of symmetric
    uint64_t seed = 0;
    int jobs = 0;                  // 0: one for each core
    std::string depth_options;     // what drew the depth map, when it was not a file (--text ...)
};

// In picture dots.
Geometry picture_geometry(const RenderSettings& settings);

// What is wrong with the settings whatever the depth map, "" when nothing is: the planes
// they make (the near plane's separation at least 2 and below the far one's), a size
// above the limit.
std::string settings_problem(const RenderSettings& settings);

// Every setting that changes the picture, as options that make it again.
std::string picture_options(const RenderSettings& settings);

const char* dot_kind_name(DotKind kind);
