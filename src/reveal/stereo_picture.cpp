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
    return static_cast<uint32_t>(picture.red[i]) << 16 | static_cast<uint32_t>(picture.green[i]) << 8 | picture.blue[i];
}

namespace {

// The spread of grey levels a matched picture is given: a faint pattern, or one averaged
// over many dots, differs from a shifted copy of itself as clearly as a bold one.
constexpr double contrast_spread = 48;
// Less spread than this is flat but for noise.
constexpr double minimum_spread = 1;

// Rows go to the workers in bands of so many.
constexpr int band_rows = 32;

// A light blur across and down: a picture scaled or stored lossily repeats between dots, and
// its grain of noise matches nothing.
std::vector<uint8_t> blurred(const std::vector<uint8_t>& plane, int width, int height, BandWorkers& workers) {
    std::vector<uint8_t> result(plane.size());
    workers.for_each_band(height, band_rows, [&](int first, int end) {
        // The band's rows blurred across, and one more on either side.
        int top = std::max(0, first - 1), bottom = std::min(height, end + 1);
        std::vector<uint16_t> across(static_cast<std::size_t>(bottom - top) * width);
        for (int y = top; y < bottom; ++y) {
            const uint8_t* row = &plane[static_cast<std::size_t>(y) * width];
            uint16_t* out = &across[static_cast<std::size_t>(y - top) * width];
            for (int x = 0; x < width; ++x) {
                out[x] = static_cast<uint16_t>(row[x > 0 ? x - 1 : 0] + 2 * row[x] + row[x + 1 < width ? x + 1 : x]);
            }
        }
        auto across_row = [&](int y) {
            return &across[static_cast<std::size_t>(std::clamp(y, 0, height - 1) - top) * width];
        };
        for (int y = first; y < end; ++y) {
            const uint16_t *above = across_row(y - 1), *here = across_row(y), *below = across_row(y + 1);
            uint8_t* out = &result[static_cast<std::size_t>(y) * width];
            for (int x = 0; x < width; ++x) out[x] = static_cast<uint8_t>((above[x] + 2 * here[x] + below[x] + 8) / 16);
        }
    });
    return result;
}

}  // namespace

void stretch_contrast(StereoPicture& grey, double to) {
    BandWorkers one(1);
    stretch_contrast(grey, to, one);
}

void stretch_contrast(StereoPicture& grey, double to, BandWorkers& workers) {
    std::vector<uint8_t>& plane = grey.red;
    if (plane.empty()) return;
    // The levels counted, so that the sums are whole numbers, exact in any order.
    int width = grey.width;
    std::vector<std::vector<uint64_t>> bands((grey.height + band_rows - 1) / band_rows, std::vector<uint64_t>(256));
    workers.for_each_band(grey.height, band_rows, [&](int first, int end) {
        std::vector<uint64_t>& counts = bands[static_cast<std::size_t>(first / band_rows)];
        const uint8_t* from = &plane[static_cast<std::size_t>(first) * width];
        const uint8_t* to_end = &plane[static_cast<std::size_t>(end) * width];
        for (const uint8_t* v = from; v < to_end; ++v) ++counts[*v];
    });
    double sum = 0, squares = 0;
    for (int v = 0; v < 256; ++v) {
        uint64_t count = 0;
        for (const std::vector<uint64_t>& counts : bands) count += counts[v];
        sum += static_cast<double>(count * v), squares += static_cast<double>(count * v * v);
    }
    double n = static_cast<double>(plane.size()), mean = sum / n;
    double spread = std::sqrt(std::max(0.0, squares / n - mean * mean));
    if (spread < minimum_spread) {
        if (to > 0) std::fill(plane.begin(), plane.end(), static_cast<uint8_t>(128));
        return;
    }
    double gain = (to > 0 ? to : contrast_spread) / spread;
    uint8_t table[256];
    for (int v = 0; v < 256; ++v)
        table[v] = static_cast<uint8_t>(std::clamp(std::lround(128 + gain * (v - mean)), 0L, 255L));
    workers.for_each_band(grey.height, band_rows, [&](int first, int end) {
        uint8_t* v = &plane[static_cast<std::size_t>(first) * width];
        uint8_t* stop = &plane[static_cast<std::size_t>(end) * width];
        for (; v < stop; ++v) *v = table[*v];
    });
}

StereoPicture luminance_of(const StereoPicture& picture, BandWorkers& workers) {
    StereoPicture grey{picture.width, picture.height, {}, {}, {}};
    if (picture.green.empty()) {
        grey.red = picture.red;
        stretch_contrast(grey, 0, workers);
        return grey;
    }
    std::size_t dots = picture.red.size();
    std::vector<uint8_t> y(dots), cb(dots), cr(dots);
    workers.for_each_band(picture.height, band_rows, [&](int first, int end) {
        std::size_t stop = static_cast<std::size_t>(end) * picture.width;
        for (std::size_t i = static_cast<std::size_t>(first) * picture.width; i < stop; ++i) {
            int r = picture.red[i], g = picture.green[i], b = picture.blue[i];
            y[i] = static_cast<uint8_t>((77 * r + 150 * g + 29 * b + 128) >> 8);
            cb[i] = static_cast<uint8_t>(std::clamp((-43 * r - 85 * g + 128 * b + 32768) >> 8, 0, 255));
            cr[i] = static_cast<uint8_t>(std::clamp((128 * r - 107 * g - 21 * b + 32768) >> 8, 0, 255));
        }
    });
    grey.red = blurred(y, picture.width, picture.height, workers);
    stretch_contrast(grey, 0, workers);
    // Colour weighs half as much as brightness, and none where it hardly varies.
    for (std::vector<uint8_t>* chroma : {&cb, &cr}) {
        StereoPicture plane{
            picture.width, picture.height, blurred(*chroma, picture.width, picture.height, workers), {}, {}};
        stretch_contrast(plane, contrast_spread / 4, workers);
        *chroma = std::move(plane.red);
    }
    grey.green = std::move(cb);
    grey.blue = std::move(cr);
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
