// PNG files through libpng.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row
};

struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> values;  // 0 black .. 255 white, row by row
};

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;   // row by row
    std::vector<uint32_t> palette;  // 0xRRGGBB
};

// A palette picture made a row at a time as it is written, so that a large one is never
// held whole: `row_at(y, row)` fills row y's `width` indices.
struct IndexedRows {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> palette;  // 0xRRGGBB
    std::function<void(int y, uint8_t* row)> row_at;
};

// Host paths. Writers return false (and leave no file under `path`) on failure.
bool write_rgb_png(const std::string& path, const RgbImage& image);
bool write_indexed_png(const std::string& path, const IndexedImage& image);
bool write_grey_png(const std::string& path, const GreyImage& image);
bool write_indexed_png(const std::string& path, const IndexedRows& image);
// Into an open stream, such as standard output; false when it could not be written.
bool write_indexed_png(std::FILE* stream, const IndexedRows& image);
// Any PNG as 8-bit RGB; `error` says why it could not be read.
bool read_png(const std::string& path, RgbImage& image, std::string& error, int max_side = 16384);
