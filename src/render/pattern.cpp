/*
 * Reads a tile row by row as 16-bit RGBA and appends each row to one packed array of 8-bit
 * samples, from the top down, stopping at the first row that fails.
 */
#include "render/pattern.h"

#include <vector>

#include "picture/picture_reader.h"

namespace {

// 65535 is 255 * 257, so this rounds to the nearest: 128 gives 0, 129 gives 1 and 65535 gives 255.
uint8_t eight_bits(uint32_t value16) { return static_cast<uint8_t>((value16 + 128) / 257); }

void add_row(const uint16_t* rgba, int width, int channels, std::vector<uint8_t>& samples) {
    for (int x = 0; x < width; ++x) {
        const uint16_t* dot = rgba + 4 * x;
        // The product is at most 65535 * 65535, which still fits in 32 unsigned bits.
        for (int c = 0; c < channels; ++c) samples.push_back(eight_bits(uint32_t(dot[c]) * dot[3] / 65535));
    }
}

}  // namespace

bool read_pattern(const std::string& path, Pattern& pattern, std::string& error) {
    PictureReader reader;
    if (!reader.open(path, pattern_max_side, error)) return false;
    const PictureLayout& layout = reader.layout();
    pattern = {layout.width, layout.height, layout.channels <= 2 ? 1 : 3, {}};
    pattern.samples.reserve(std::size_t(layout.width) * layout.height * pattern.channels);
    std::vector<uint8_t> raw(layout.row_bytes());
    std::vector<uint16_t> rgba(std::size_t(layout.width) * 4);
    for (int y = 0; y < layout.height; ++y) {
        if (!reader.read_rgba16(1, rgba.data(), raw.data(), error)) return false;
        add_row(rgba.data(), layout.width, pattern.channels, pattern.samples);
    }
    return true;
}
