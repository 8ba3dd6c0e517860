/*
 * Compares dots that lie far_separation apart on a row and turns their differences into a grey
 * picture. The raw differences go into one float array, are blurred along the rows and then down
 * the columns, and are finally scaled by the largest of them. Rounding to bytes waits until that
 * last step.
 */
#include "reveal/view_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "reveal/pair_costs.h"

namespace {

// Random dots differ by chance dot to dot: a mean over a few dots either way tells a
// surface that differs throughout from grain.
constexpr int blur_radius = 4;

// A running mean over 2 radius + 1 neighbours, in place.
void box_blur(std::vector<float>& values, int count, int step, int radius) {
    // The copy keeps the unblurred values, which are still needed for the subtraction after their
    // places are overwritten.
    std::vector<float> line(values.begin(), values.begin() + count);
    double sum = 0;
    int in = 0;
    for (int i = 0; i < std::min(radius, count); ++i) sum += line[i], ++in;
    for (int i = 0; i < count; ++i) {
        // The window is cut off at the ends, so in counts what it holds: with radius 4 and 10
        // values, i = 0 averages 5 of them and i = 5 averages 9.
        if (i + radius < count) sum += line[i + radius], ++in;
        if (i - radius - 1 >= 0) sum -= line[i - radius - 1], --in;
        values[static_cast<std::size_t>(i) * step] = static_cast<float>(sum / in);
    }
}

}  // namespace

StereoPicture view_picture(const StereoPicture& grey, int far_separation, Linking linking) {
    int w = grey.width, h = grey.height;
    int offset = anchor_offset(far_separation, linking);
    std::vector<float> differences(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &grey.red[static_cast<std::size_t>(y) * w];
        float* out = &differences[static_cast<std::size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            // Dots whose pair would reach over either edge keep the difference 0.
            int left = x - offset, right = left + far_separation;
            if (left >= 0 && right < w) out[x] = static_cast<float>(std::abs(row[left] - row[right]));
        }
    }
    for (int y = 0; y < h; ++y) {
        std::vector<float> row(differences.begin() + static_cast<std::ptrdiff_t>(y) * w,
                               differences.begin() + static_cast<std::ptrdiff_t>(y + 1) * w);
        box_blur(row, w, 1, blur_radius);
        std::copy(row.begin(), row.end(), differences.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    for (int x = 0; x < w; ++x) {
        std::vector<float> column(h);
        for (int y = 0; y < h; ++y) column[y] = differences[static_cast<std::size_t>(y) * w + x];
        box_blur(column, h, 1, blur_radius);
        for (int y = 0; y < h; ++y) differences[static_cast<std::size_t>(y) * w + x] = column[y];
    }
    float top = 0;
    for (float d : differences) top = std::max(top, d);
    StereoPicture view{w, h, std::vector<uint8_t>(differences.size(), 0), {}, {}};
    // Identical pairs throughout leave top at 0, which must not become a divisor.
    if (top <= 0) return view;
    for (std::size_t i = 0; i < differences.size(); ++i) {
        // With top at 50, a difference of 20 becomes 102.
        view.red[i] = static_cast<uint8_t>(std::lround(255 * differences[i] / top));
    }
    return view;
}
