/*
 * Splits packed colours into three byte planes and joins one dot's bytes again, both indexing row
 * by row as y * width + x.
 */
#include "reveal/stereo_picture.h"

StereoPicture stereo_picture_from_rgb(int width, int height, const std::vector<uint32_t>& rgb) {
    StereoPicture picture{width, height, {}, {}, {}};
    std::size_t dots = static_cast<std::size_t>(width) * height;
    picture.red.resize(dots);
    picture.green.resize(dots);
    picture.blue.resize(dots);
    // `rgb` must hold at least width * height dots. Each cast keeps the low byte: 0x12AB34 >> 8 is
    // 0x12AB, so green gets 0xAB.
    for (std::size_t i = 0; i < dots; ++i) {
        picture.red[i] = static_cast<uint8_t>(rgb[i] >> 16);
        picture.green[i] = static_cast<uint8_t>(rgb[i] >> 8);
        picture.blue[i] = static_cast<uint8_t>(rgb[i]);
    }
    return picture;
}

uint32_t rgb_at(const StereoPicture& picture, int x, int y) {
    std::size_t i = static_cast<std::size_t>(y) * picture.width + x;
    return static_cast<uint32_t>(picture.red[i]) << 16 | static_cast<uint32_t>(picture.green[i]) << 8 |
           picture.blue[i];
}
