// A PNG of any kind written with libpng directly, for tests of the readers: the samples as
// the format packs them, so a test can make files no writer of ours would.
#pragma once

#include <png.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TestPng {
    png_uint_32 width = 1;
    png_uint_32 height = 1;
    int colour_type = PNG_COLOR_TYPE_GRAY;
    int bit_depth = 8;
    std::vector<uint8_t> bytes{};  // all rows, each packed as the format has it
    std::vector<png_color> palette{};
    std::vector<uint8_t> palette_alpha{};
    std::optional<uint16_t> transparent_grey{};
    bool interlaced = false;
    std::string comment{};  // a tEXt "Comment" when not empty
};

// Fails the calling test (a gtest assertion) when the file cannot be written.
void write_test_png(const std::string& path, const TestPng& png);
