#include "png_to_planes.h"

#include <cmath>
#include <cstring>

#include "fit_screen.h"
#include "palette_colours.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"
#include "stereo/depth_settings.h"

namespace {

constexpr int plane_total = 4;   // blue, red, green, intensity

ScreenPicture indexed_picture(const RgbImage& image) {
    std::vector<uint8_t> indices(image.pixels.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        int index = normal_palette_index(image.pixels[i]);
        indices[i] = static_cast<uint8_t>(index >= 0 ? index : nearest_normal_index(image.pixels[i]));
    }
    ScreenPicture picture;
    picture.values = fit_nearest(indices, image.width, image.height, 0);
    return picture;
}

ScreenPicture depth_picture(const RgbImage& image) {
    // At the screen's size the area average is the picture itself, exactly; skipping it
    // saves two screens of doubles.
    if (image.width == screen_width && image.height == screen_height) {
        std::array<uint8_t, 256> level_of_grey;
        for (int grey = 0; grey < 256; ++grey) level_of_grey[grey] = static_cast<uint8_t>(depth_level(grey));
        ScreenPicture picture;
        picture.depth = true;
        picture.values.resize(image.pixels.size());
        for (std::size_t i = 0; i < image.pixels.size(); ++i) {
            uint32_t rgb = image.pixels[i];
            // A grey is its own luma; depth maps are mostly grey, and the weighing is left out for them.
            uint32_t grey = rgb & 255;
            picture.values[i] = level_of_grey[rgb == grey * 0x010101u ? grey : luma(rgb)];
        }
        return picture;
    }
    std::vector<uint8_t> greys(image.pixels.size());
    for (std::size_t i = 0; i < greys.size(); ++i) greys[i] = luma(image.pixels[i]);
    std::vector<double> averaged = fit_area_average(greys, image.width, image.height);
    ScreenPicture picture;
    picture.depth = true;
    picture.values.resize(averaged.size());
    for (std::size_t i = 0; i < averaged.size(); ++i) {
        picture.values[i] = static_cast<uint8_t>(depth_level(averaged[i]));
    }
    return picture;
}

}  // namespace

bool uses_only_normal_colours(const RgbImage& image) {
    uint32_t last_good = 0xFFFFFFFF;   // pictures are mostly runs of one colour
    for (uint32_t rgb : image.pixels) {
        if (rgb == last_good) continue;
        if (normal_palette_index(rgb) < 0) return false;
        last_good = rgb;
    }
    return true;
}

bool uses_only_greys(const RgbImage& image) {
    for (uint32_t rgb : image.pixels) {
        if ((rgb >> 16 & 255) != (rgb & 255) || (rgb >> 8 & 255) != (rgb & 255)) return false;
    }
    return true;
}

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
    bool indexed = reading == PngReading::indexed ||
                   (reading == PngReading::automatic && uses_only_normal_colours(image));
    if (!indexed) return depth_picture(image);
    ScreenPicture picture = indexed_picture(image);
    picture.grey_indices = reading == PngReading::automatic && uses_only_greys(image);
    return picture;
}

// Eight dots at a time: each plane byte is made whole and stored once. A value's four plane
// bits lie one to a byte of a word (blue lowest), so one shift and one "or" a dot build all
// four bytes together; eight shifts never carry a bit into the next byte.
void draw_on_active_page(const ScreenPicture& picture, const std::array<int8_t, 16>& layer_palette) {
    std::array<uint32_t, 256> plane_bits;
    for (int value = 0; value < 256; ++value) {
        unsigned index = static_cast<uint8_t>(picture.depth ? layer_palette[value & max_colour_index] & max_colour_index
                                                            : value);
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
