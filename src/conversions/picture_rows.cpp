#include "picture_rows.h"

#include <algorithm>
#include <array>

namespace {

// libpng's png_set_scale_16: (v * 255 + 32895) >> 16, done its way.
uint8_t scaled_16(const uint8_t* sample) {
    int high = sample[0];
    return static_cast<uint8_t>(high + ((int(sample[1]) - high + 128) * 65535 >> 24));
}

// Alpha over black. An opaque dot is its colour, exactly what the scaling gives, and most
// dots are opaque: the multiplications are left out for them.
uint32_t over_black(unsigned red, unsigned green, unsigned blue, unsigned alpha) {
    if (alpha == 255) return red << 16 | green << 8 | blue;
    auto scaled = [&](unsigned c) { return (c * alpha + 127) / 255; };
    return scaled(red) << 16 | scaled(green) << 8 | scaled(blue);
}

// Each sample of the layout as 8 bits.
struct SampleScale {
    int bytes = 1;
    unsigned max_value = 255;

    uint8_t operator()(const uint8_t* sample) const {
        if (bytes == 1 && max_value == 255) return sample[0];
        if (bytes == 2 && max_value == 65535) return scaled_16(sample);
        unsigned value = bytes == 1 ? sample[0] : unsigned(sample[0]) << 8 | sample[1];
        value = std::min(value, max_value);
        return static_cast<uint8_t>((value * 255 + max_value / 2) / max_value);
    }
};

}  // namespace

void rows_to_rgb(const PictureLayout& layout, const uint8_t* rows, int count, uint32_t* rgb) {
    const SampleScale scale{layout.sample_bytes, std::max(layout.max_value, 1u)};
    const int channels = layout.channels, step = layout.sample_bytes;
    const std::size_t dots = std::size_t(layout.width) * count;
    const uint8_t* sample = rows;
    for (std::size_t i = 0; i < dots; ++i, sample += channels * step) {
        std::array<unsigned, 4> s{0, 0, 0, 255};
        for (int c = 0; c < channels; ++c) s[c] = scale(sample + c * step);
        switch (channels) {
            case 1: rgb[i] = s[0] * 0x010101u; break;
            case 2: rgb[i] = over_black(s[0], s[0], s[0], s[1]); break;
            case 3: rgb[i] = s[0] << 16 | s[1] << 8 | s[2]; break;
            default: rgb[i] = over_black(s[0], s[1], s[2], s[3]); break;
        }
    }
}
