#include "png_to_planes.h"

#include <cmath>
#include <cstring>

#include "classic/depth_settings.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"
#include "screen_fitter.h"

namespace {

constexpr int plane_total = 4;  // blue, red, green, intensity

}  // namespace

// Rec. 601 weights; R = G = B gives that grey back exactly.
uint8_t luma(uint32_t rgb) {
    uint32_t red = rgb >> 16 & 255, green = rgb >> 8 & 255, blue = rgb & 255;
    return static_cast<uint8_t>((299 * red + 587 * green + 114 * blue + 500) / 1000);
}

int depth_level(double grey) {
    int level = static_cast<int>(std::floor(grey * max_colour_index / 255.0 + 0.5));
    return level < 0 ? 0 : level > max_colour_index ? max_colour_index : level;
}

ScreenPicture screen_picture(const RgbImage& image, PngReading reading) {
    ScreenFitter fitter = start_fitting(image.width, image.height, reading);
    for (int y = 0; y < image.height; ++y) fit_row(fitter, &image.pixels[std::size_t(y) * image.width]);
    return finish_fitting(fitter);
}

// Eight dots at a time: each plane byte is made whole and stored once. A value's four plane
// bits lie one to a byte of a word (blue lowest), so one shift and one "or" a dot build all
// four bytes together; eight shifts never carry a bit into the next byte.
void draw_on_active_page(const ScreenPicture& picture, const std::array<int8_t, 16>& layer_palette) {
    std::array<uint32_t, 256> plane_bits;
    for (int value = 0; value < 256; ++value) {
        unsigned index =
            static_cast<uint8_t>(picture.depth ? layer_palette[value & max_colour_index] & max_colour_index : value);
        plane_bits[value] = (index & 1) | (index >> 1 & 1) << 8 | (index >> 2 & 1) << 16 | (index >> 3 & 1) << 24;
    }
    uint8_t* planes[plane_total];
    for (int p = 0; p < plane_total; ++p) planes[p] = gk_plane_memory(p);
    const uint8_t* value = picture.values.data();
    for (int byte = 0; byte < plane_visible_bytes; ++byte) {
        uint32_t bits = 0;
        for (int dot = 0; dot < 8; ++dot) bits = bits << 1 | plane_bits[*value++];
        for (int p = 0; p < plane_total; ++p) planes[p][byte] = static_cast<uint8_t>(bits >> (8 * p));
    }
}
