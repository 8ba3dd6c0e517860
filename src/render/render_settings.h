// Everything that makes a stereogram what it is, as the command line gives it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/colourer.h"
#include "render/geometry.h"
#include "render/guides.h"

constexpr int render_max_side = 32768;
constexpr int render_max_oversample = 8;

struct RenderSettings {
    // The viewing geometry, unless `far` is set: then the near and far planes' separations.
    double dpi = 96;
    double dpi_down = 0;  // dots an inch down, when not the same as across
    double eye_inches = 2.5;
    double depth_of_field = 1.0 / 3.0;
    int near = 0;
    int far = 0;

    int width = 0;  // the picture's size; 0: the depth map's own
    int height = 0;
    int oversample = 1;  // the linking's grid is this many times finer across
    DotKind dots = DotKind::colour;
    double density = 0.5;          // bw: the share of black dots
    int dot_size = 1;              // picture dots a random dot covers across (and down, for square dots)
    std::vector<uint8_t> palette;  // RGB triples the random dots are drawn from, when given
    std::string colours;           // the palette as given
    std::string pattern;           // a tile instead of random dots, when named
    double pattern_scale = 1.0;
    bool pattern_fit = false;        // the tile scaled to the far separation
    std::string texture;             // a picture of the depth map's size laid on the surface, when named
    std::string texture_background;  // behind it: "#rrggbb", a tile, or "" for random dots
    Start start = Start::right;
    bool tileable = false;
    std::string mask;  // where to write which dots took a colour of their own
    bool cross = false;
    GuideKind guides = GuideKind::none;
    bool guides_below = false;  // the strip under the picture rather than above it
    int guide_size = 0;         // the marks' width in dots; 0: from the far separation
    bool classic = false;       // left-to-right linking instead of symmetric
    uint64_t seed = 0;
    int jobs = 0;               // 0: one for each core
    std::string depth_options;  // what drew the depth map, when it was not a file (--text ...)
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
const char* start_name(Start start);

// The random dots, their blocks, palette (a list given on the command line) and start, as
// `settings` has them; a tile or a texture is the caller's to add.
Dots dots_of(const RenderSettings& settings);

// Rows a dot's width takes down: 1 for square dots.
inline double dot_aspect(const RenderSettings& s) { return s.dpi_down > 0 ? s.dpi_down / s.dpi : 1.0; }

// "#rrggbb" as three bytes; false for anything else.
bool colour_of(const std::string& text, uint8_t rgb[3]);
