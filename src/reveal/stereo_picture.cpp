#include "reveal/stereo_picture.h"

#include <algorithm>
#include <cmath>

StereoPicture stereo_picture_from_rgb(int width, int height, const std::vector<uint32_t>& rgb) {
    StereoPicture picture{width, height, {}, {}, {}};
    std::size_t dots = static_cast<std::size_t>(width) * height;
    picture.red.resize(dots);
    picture.green.resize(dots);
    picture.blue.resize(dots);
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

namespace {

// The spread of grey levels a matched picture is given: a faint pattern, or one averaged
// over many dots, differs from a shifted copy of itself as clearly as a bold one.
constexpr double contrast_spread = 48;

// A light blur across and down: a picture scaled or stored lossily repeats between dots, and
// its grain of noise matches nothing.
std::vector<uint8_t> blurred(const std::vector<uint8_t>& plane, int width, int height) {
    std::vector<uint16_t> across(plane.size());
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &plane[static_cast<std::size_t>(y) * width];
        uint16_t* out = &across[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            out[x] = static_cast<uint16_t>(row[x > 0 ? x - 1 : 0] + 2 * row[x] + row[x + 1 < width ? x + 1 : x]);
        }
    }
    std::vector<uint8_t> result(plane.size());
    for (int y = 0; y < height; ++y) {
        const uint16_t* above = &across[static_cast<std::size_t>(y > 0 ? y - 1 : 0) * width];
        const uint16_t* here = &across[static_cast<std::size_t>(y) * width];
        const uint16_t* below = &across[static_cast<std::size_t>(y + 1 < height ? y + 1 : y) * width];
        uint8_t* out = &result[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) out[x] = static_cast<uint8_t>((above[x] + 2 * here[x] + below[x] + 8) / 16);
    }
    return result;
}

}  // namespace

void stretch_contrast(StereoPicture& grey) {
    std::vector<uint8_t>& plane = grey.red;
    if (plane.empty()) return;
    double sum = 0, squares = 0;
    for (uint8_t v : plane) sum += v, squares += static_cast<double>(v) * v;
    double n = static_cast<double>(plane.size()), mean = sum / n;
    double spread = std::sqrt(std::max(0.0, squares / n - mean * mean));
    if (spread < 1) return;
    double gain = contrast_spread / spread;
    uint8_t table[256];
    for (int v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>(std::clamp(std::lround(128 + gain * (v - mean)), 0L, 255L));
    for (uint8_t& v : plane) v = table[v];
}

StereoPicture luminance_of(const StereoPicture& picture) {
    StereoPicture grey{picture.width, picture.height, {}, {}, {}};
    if (picture.green.empty()) {
        grey.red = picture.red;
        stretch_contrast(grey);
        return grey;
    }
    std::vector<uint8_t> y(picture.red.size());
    for (std::size_t i = 0; i < y.size(); ++i) {
        y[i] = static_cast<uint8_t>((77 * picture.red[i] + 150 * picture.green[i] + 29 * picture.blue[i] + 128) >> 8);
    }
    grey.red = blurred(y, picture.width, picture.height);
    stretch_contrast(grey);
    return grey;
}

StereoPicture coarser(const StereoPicture& grey, int across, int down) {
    StereoPicture coarse{grey.width / across, grey.height / down, {}, {}, {}};
    coarse.red.resize(static_cast<std::size_t>(coarse.width) * coarse.height);
    int area = across * down;
    for (int y = 0; y < coarse.height; ++y) {
        for (int x = 0; x < coarse.width; ++x) {
            int sum = 0;
            for (int dy = 0; dy < down; ++dy) {
                const uint8_t* row = &grey.red[static_cast<std::size_t>(y * down + dy) * grey.width + x * across];
                for (int dx = 0; dx < across; ++dx) sum += row[dx];
            }
            coarse.red[static_cast<std::size_t>(y) * coarse.width + x] = static_cast<uint8_t>((sum + area / 2) / area);
        }
    }
    return coarse;
}
