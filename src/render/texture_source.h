// The colours laid on the surface with --texture: a picture of the depth map's size, its rows
// handed out at the stereogram's size as RGBA, 8 bits a sample, scaled as the depth map is
// (the nearest dot), and transparent where the depth map does not reach.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture_reader.h"
#include "render/fit_inside.h"

class TextureSource {
public:
    // False, with `error` saying why (without the path), when the picture cannot be used.
    bool open(const std::string& path, int depth_width, int depth_height, int width, int height, std::string& error);
    std::size_t band_bytes(int rows) const { return std::size_t(width_) * 4 * rows; }
    // Rows [first, first + count); called for the bands in order, one at a time.
    bool read_band(int first, int count, uint8_t* band, std::string& error);

private:
    bool read_through(int source_row, std::string& error);

    PictureReader reader_;
    int width_ = 0;
    Fit fit_;
    std::vector<int> across_;  // the source dot of each picture dot within the fit
    std::vector<uint8_t> raw_;
    std::vector<uint16_t> rgba16_;
    std::vector<uint8_t> row_;  // the last source row read, RGBA
    int rows_read_ = 0;
};

// The colours of a small picture (at most 256 of them, in the order first met) as RGB
// triples; false, with `error` saying why, when it cannot be read or holds more.
bool read_palette(const std::string& path, std::vector<uint8_t>& palette, std::string& error);
