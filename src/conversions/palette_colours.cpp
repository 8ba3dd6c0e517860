#include "palette_colours.h"

#include "classic/depth_settings.h"
#include "platform/graphics/palettes.h"

namespace {
int square(int v) { return v * v; }
}  // namespace

uint32_t normal_rgb(int index) {
    uint32_t word = normal_palette[index & max_colour_index];
    auto channel = [&](int shift) { return ((word >> shift) & 15) * 17; };
    return channel(0) << 16 | channel(8) << 8 | channel(16);
}

int normal_palette_index(uint32_t rgb) {
    for (int index = 0; index <= max_colour_index; ++index) {
        if (normal_rgb(index) == (rgb & 0xFFFFFF)) return index;
    }
    return -1;
}

int nearest_normal_index(uint32_t rgb) {
    int best = 0, best_distance = 1 << 30;
    for (int index = 0; index <= max_colour_index; ++index) {
        uint32_t c = normal_rgb(index);
        int distance = 0;
        for (int shift : {16, 8, 0}) distance += square(int(rgb >> shift & 255) - int(c >> shift & 255));
        if (distance < best_distance) best = index, best_distance = distance;
    }
    return best;
}
