// A picture fitted to the screen as its rows come, top to bottom, holding no more of it than
// one row: palette indices by the nearest dot, depth by the area average of the dots each
// screen dot covers. What is kept is the size of the screen, whatever the picture's size.
#pragma once

#include <cstdint>
#include <vector>

#include "fit_screen.h"
#include "options.h"
#include "png_to_planes.h"

struct ScreenFitter {
    int width = 0;
    int height = 0;
    PngReading reading = PngReading::automatic;
    ScreenFit fit;
    int rows_done = 0;
    // Palette indices; not kept up once a dot shows the picture is no indexed one.
    bool indexing = false;
    std::vector<int> nearest_columns;  // for each fitted column
    int next_indexed_row = 0;
    std::vector<uint8_t> indices;  // the screen
    // Depth: the area sums of the fitted rows that source rows are still adding to (a source
    // row covers a run of fitted rows, and a fitted row a run of source rows), each row's
    // levels made once its last source row is in; at the screen's size, levels straight away.
    bool depth = false;
    bool same_size = false;
    std::vector<std::vector<AxisWeight>> across;
    std::vector<uint8_t> greys;    // one source row
    std::vector<double> row_sums;  // one source row, fitted across
    int window = 0;                // fitted rows a source row covers, at most
    std::vector<double> sums;      // `window` fitted rows, fitted row t at t % window
    int next_level_row = 0;        // the first fitted row whose levels are not made yet
    std::vector<uint8_t> levels;   // the screen
    // What the colours say, for `automatic`.
    long long stray_dots = 0;  // not normal-palette colours; counting stops past a few
    long long stray_limit = 0;
    bool all_grey = true;
    uint32_t last_palette_colour = 0xFFFFFFFF;
};

ScreenFitter start_fitting(int width, int height, PngReading reading);
// The next source row: `width` dots of 0xRRGGBB.
void fit_row(ScreenFitter& fitter, const uint32_t* row);
// Once every row is in.
ScreenPicture finish_fitting(ScreenFitter& fitter);
