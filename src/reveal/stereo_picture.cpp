#include "reveal/stereo_picture.h"

#include <algorithm>
#include <array>
#include <cmath>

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

// Each band's count of every level of a plane, so that a plane's sums are whole numbers,
// exact in any order.
using LevelCounts = std::vector<std::array<uint64_t, 256>>;

LevelCounts level_counts(int height) { return LevelCounts((height + band_rows - 1) / band_rows); }

// A light blur across and down, of the rows [first, end) of a plane whose rows row_of(y)
// gives, into `out`, the levels counted: a picture scaled or stored lossily repeats between
// dots, and its grain of noise matches nothing.
template <class RowOf>
void blur_band(const RowOf& row_of, int width, int height, int first, int end, uint8_t* out,
               std::array<uint64_t, 256>& counts) {
    // The band's rows blurred across, and one more on either side.
    int top = std::max(0, first - 1), bottom = std::min(height, end + 1);
    std::vector<uint16_t> across(static_cast<std::size_t>(bottom - top) * width);
    for (int y = top; y < bottom; ++y) {
        const uint8_t* row = row_of(y);
        uint16_t* blurred = &across[static_cast<std::size_t>(y - top) * width];
        for (int x = 0; x < width; ++x) {
            blurred[x] = static_cast<uint16_t>(row[x > 0 ? x - 1 : 0] + 2 * row[x] + row[x + 1 < width ? x + 1 : x]);
        }
    }
    auto across_row = [&](int y) {
        return &across[static_cast<std::size_t>(std::clamp(y, 0, height - 1) - top) * width];
    };
    for (int y = first; y < end; ++y) {
        const uint16_t *above = across_row(y - 1), *here = across_row(y), *below = across_row(y + 1);
        uint8_t* row = out + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) row[x] = static_cast<uint8_t>((above[x] + 2 * here[x] + below[x] + 8) / 16);
        for (int x = 0; x < width; ++x) ++counts[row[x]];
    }
}

// The plane's levels stretched as stretch_contrast says, from their counts.
void stretch_by_counts(std::vector<uint8_t>& plane, int width, int height, const LevelCounts& bands, double to,
                       BandWorkers& workers) {
    double sum = 0, squares = 0;
    for (int v = 0; v < 256; ++v) {
        uint64_t count = 0;
        for (const std::array<uint64_t, 256>& counts : bands) count += counts[v];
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
    workers.for_each_band(height, band_rows, [&](int first, int end) {
        uint8_t* v = &plane[static_cast<std::size_t>(first) * width];
        uint8_t* stop = &plane[static_cast<std::size_t>(end) * width];
        for (; v < stop; ++v) *v = table[*v];
    });
}

}  // namespace

void stretch_contrast(StereoPicture& grey, double to) {
    BandWorkers one(1);
    stretch_contrast(grey, to, one);
}

void stretch_contrast(StereoPicture& grey, double to, BandWorkers& workers) {
    std::vector<uint8_t>& plane = grey.red;
    if (plane.empty()) return;
    int width = grey.width;
    LevelCounts bands = level_counts(grey.height);
    workers.for_each_band(grey.height, band_rows, [&](int first, int end) {
        std::array<uint64_t, 256>& counts = bands[static_cast<std::size_t>(first / band_rows)];
        counts.fill(0);
        const uint8_t* from = &plane[static_cast<std::size_t>(first) * width];
        const uint8_t* to_end = &plane[static_cast<std::size_t>(end) * width];
        for (const uint8_t* v = from; v < to_end; ++v) ++counts[*v];
    });
    stretch_by_counts(plane, width, grey.height, bands, to, workers);
}

StereoPicture luminance_of(const StereoPicture& picture, BandWorkers& workers) {
    StereoPicture grey{picture.width, picture.height, {}, {}, {}};
    if (picture.green.empty()) {
        grey.red = picture.red;
        stretch_contrast(grey, 0, workers);
        return grey;
    }
    int width = picture.width, height = picture.height;
    std::size_t dots = picture.red.size();
    std::vector<uint8_t>* planes[3] = {&grey.red, &grey.green, &grey.blue};
    LevelCounts counts[3] = {level_counts(height), level_counts(height), level_counts(height)};
    for (std::vector<uint8_t>* plane : planes) plane->resize(dots);
    workers.for_each_band(height, band_rows, [&](int first, int end) {
        // Brightness and colour differences of the band's rows and one more either side,
        // made here and blurred into the planes.
        int top = std::max(0, first - 1), bottom = std::min(height, end + 1);
        std::size_t rows = static_cast<std::size_t>(bottom - top) * width;
        std::vector<uint8_t> made(3 * rows);
        uint8_t *y = made.data(), *cb = y + rows, *cr = cb + rows;
        std::size_t from = static_cast<std::size_t>(top) * width;
        for (std::size_t i = 0; i < rows; ++i) {
            int r = picture.red[from + i], g = picture.green[from + i], b = picture.blue[from + i];
            y[i] = static_cast<uint8_t>((77 * r + 150 * g + 29 * b + 128) >> 8);
            cb[i] = static_cast<uint8_t>(std::clamp((-43 * r - 85 * g + 128 * b + 32768) >> 8, 0, 255));
            cr[i] = static_cast<uint8_t>(std::clamp((128 * r - 107 * g - 21 * b + 32768) >> 8, 0, 255));
        }
        for (int p = 0; p < 3; ++p) {
            const uint8_t* plane = made.data() + p * rows;
            auto row_of = [&](int row) { return plane + static_cast<std::size_t>(row - top) * width; };
            blur_band(row_of, width, height, first, end, planes[p]->data(),
                      counts[p][static_cast<std::size_t>(first / band_rows)]);
        }
    });
    // Colour weighs half as much as brightness, and none where it hardly varies.
    for (int p = 0; p < 3; ++p)
        stretch_by_counts(*planes[p], width, height, counts[p], p ? contrast_spread / 4 : 0, workers);
    return grey;
}

StereoPicture coarser(const StereoPicture& grey, int across, int down, BandWorkers& workers) {
    StereoPicture coarse{grey.width / across, grey.height / down, {}, {}, {}};
    coarse.red.resize(static_cast<std::size_t>(coarse.width) * coarse.height);
    int area = across * down;
    workers.for_each_band(coarse.height, band_rows, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            for (int x = 0; x < coarse.width; ++x) {
                int sum = 0;
                for (int dy = 0; dy < down; ++dy) {
                    const uint8_t* row = &grey.red[static_cast<std::size_t>(y * down + dy) * grey.width + x * across];
                    for (int dx = 0; dx < across; ++dx) sum += row[dx];
                }
                coarse.red[static_cast<std::size_t>(y) * coarse.width + x] =
                    static_cast<uint8_t>((sum + area / 2) / area);
            }
        }
    });
    return coarse;
}
