/*
 * Turns one row of picture samples into 16-bit depths. Two common grey layouts have direct loops;
 * the rest go through `any_layout`, which widens each sample to 0..65535, weighs colours into a
 * brightness and scales that by alpha. Samples of two bytes are read high byte first.
 */
#include "render/depth_rows.h"

namespace {

uint32_t sample16(const uint8_t* row, std::size_t index, const PictureLayout& layout) {
    uint32_t value = layout.sample_bytes == 1 ? row[index] : uint32_t(row[2 * index]) << 8 | row[2 * index + 1];
    // 255 * 257 is 65535, so both ends of the range are met exactly.
    if (layout.max_value == 255) return value * 257;
    if (layout.max_value == 65535) return value;
    if (value >= layout.max_value) return 65535;
    // Rounds to nearest: 512 of 1023 gives 32800. Larger values were cut off above, and the sum
    // fits in 32 bits.
    return (value * 65535u + layout.max_value / 2) / layout.max_value;
}

// Plain 8-bit grey, by far the most common depth map, needs no weighing.
void grey8(const uint8_t* row, int width, uint16_t* depth) {
    for (int x = 0; x < width; ++x) depth[x] = static_cast<uint16_t>(row[x] * 257);
}

void grey16(const uint8_t* row, int width, uint16_t* depth) {
    for (int x = 0; x < width; ++x) depth[x] = static_cast<uint16_t>(row[2 * x] << 8 | row[2 * x + 1]);
}

void any_layout(const PictureLayout& layout, const uint8_t* row, uint16_t* depth) {
    const int channels = layout.channels;
    for (int x = 0; x < layout.width; ++x) {
        std::size_t at = std::size_t(x) * channels;
        uint32_t lum = channels >= 3 ? brightness16(sample16(row, at, layout), sample16(row, at + 1, layout),
                                                    sample16(row, at + 2, layout))
                                     : sample16(row, at, layout);
        if (layout.has_alpha()) {
            uint32_t alpha = sample16(row, at + channels - 1, layout);
            // Full alpha leaves the brightness as it is and zero alpha gives depth 0; even 65535 *
            // 65535 + 32767 fits in 32 bits.
            lum = (lum * alpha + 32767) / 65535;
        }
        depth[x] = static_cast<uint16_t>(lum);
    }
}

}  // namespace

void depth_of_row(const PictureLayout& layout, const uint8_t* row, uint16_t* depth) {
    if (layout.channels == 1 && layout.sample_bytes == 1 && layout.max_value == 255)
        return grey8(row, layout.width, depth);
    if (layout.channels == 1 && layout.max_value == 65535) return grey16(row, layout.width, depth);
    any_layout(layout, row, depth);
}
