#include "screen_fitter.h"

#include <algorithm>
#include <array>

#include "palette_colours.h"
#include "platform/machine.h"

namespace {

// "A few" dots off the palette: at most one in a hundred.
long long few_dots(int width, int height) { return (int64_t(width) * height) / 100; }

// The fitted rows that source row s covers, first and last, in the units of axis_weights:
// source row s spans [s * target_size, (s + 1) * target_size), fitted row t
// [t * source_size, (t + 1) * source_size).
int first_covered(int s, int source_size, int target_size) {
    return static_cast<int>(int64_t(s) * target_size / source_size);
}
int last_covered(int s, int source_size, int target_size) {
    return static_cast<int>((int64_t(s + 1) * target_size - 1) / source_size);
}
int64_t covered(int s, int t, int source_size, int target_size) {
    int64_t begin = std::max(int64_t(s) * target_size, int64_t(t) * source_size);
    int64_t end = std::min(int64_t(s + 1) * target_size, int64_t(t + 1) * source_size);
    return end - begin;
}

// A grey is its own luma; depth maps are mostly grey, and the weighing is left out for them.
uint8_t brightness(uint32_t rgb) {
    uint32_t grey = rgb & 255;
    return rgb == grey * 0x010101u ? static_cast<uint8_t>(grey) : luma(rgb);
}

void start_indexing(ScreenFitter& f) {
    f.nearest_columns.resize(f.fit.width);
    for (int t = 0; t < f.fit.width; ++t) f.nearest_columns[t] = nearest_source(t, f.width, f.fit.width);
    f.indices.assign(screen_width * screen_height, 0);
}

void start_depth(ScreenFitter& f) {
    f.levels.assign(screen_width * screen_height, 0);
    if (f.same_size) return;
    f.across = axis_weights(f.width, f.fit.width);
    f.greys.resize(f.width);
    f.row_sums.resize(f.fit.width);
    f.window = (f.fit.height + f.height - 1) / f.height + 1;
    f.sums.assign(std::size_t(f.fit.width) * f.window, 0.0);
}

// The levels of fitted rows up to `end` (not included), whose sums are complete; their
// places in the window are cleared for the rows after them.
void make_levels(ScreenFitter& f, int end) {
    for (; f.next_level_row < end; ++f.next_level_row) {
        double* sums = &f.sums[std::size_t(f.next_level_row % f.window) * f.fit.width];
        uint8_t* out = &f.levels[std::size_t(f.fit.y + f.next_level_row) * screen_width + f.fit.x];
        for (int x = 0; x < f.fit.width; ++x) {
            out[x] = static_cast<uint8_t>(depth_level(sums[x] / f.height));
            sums[x] = 0.0;
        }
    }
}

// Which fitted rows take this source row as their nearest, and their indices from it.
void index_row(ScreenFitter& f, const uint32_t* row) {
    for (; f.next_indexed_row < f.fit.height; ++f.next_indexed_row) {
        if (nearest_source(f.next_indexed_row, f.height, f.fit.height) != f.rows_done) break;
        uint8_t* out = &f.indices[std::size_t(f.fit.y + f.next_indexed_row) * screen_width + f.fit.x];
        for (int t = 0; t < f.fit.width; ++t) {
            uint32_t rgb = row[f.nearest_columns[t]];
            int index = normal_palette_index(rgb);
            out[t] = static_cast<uint8_t>(index >= 0 ? index : nearest_normal_index(rgb));
        }
    }
}

// Rows first (each source row to the fitted width), then into the fitted rows it covers,
// each fitted dot's sum taking its source rows in order.
void depth_row(ScreenFitter& f, const uint32_t* row) {
    if (f.same_size) {
        static const auto level_of_grey = [] {
            std::array<uint8_t, 256> levels;
            for (int grey = 0; grey < 256; ++grey) levels[grey] = static_cast<uint8_t>(depth_level(grey));
            return levels;
        }();
        uint8_t* out = &f.levels[std::size_t(f.rows_done) * screen_width];
        for (int x = 0; x < screen_width; ++x) out[x] = level_of_grey[brightness(row[x])];
        return;
    }
    for (int x = 0; x < f.width; ++x) f.greys[x] = brightness(row[x]);
    for (int t = 0; t < f.fit.width; ++t) {
        double sum = 0;
        for (const AxisWeight& w : f.across[t]) sum += double(w.weight) * f.greys[w.source];
        f.row_sums[t] = sum / f.width;
    }
    int first = first_covered(f.rows_done, f.height, f.fit.height);
    int last = last_covered(f.rows_done, f.height, f.fit.height);
    make_levels(f, first);
    for (int target = first; target <= last; ++target) {
        double weight = double(covered(f.rows_done, target, f.height, f.fit.height));
        double* sums = &f.sums[std::size_t(target % f.window) * f.fit.width];
        for (int t = 0; t < f.fit.width; ++t) sums[t] += weight * f.row_sums[t];
    }
}

// Counts the dots that are no normal-palette colour, up to a few more than "a few".
void look_at_colours(ScreenFitter& f, const uint32_t* row) {
    for (int x = 0; x < f.width && f.stray_dots <= f.stray_limit; ++x) {
        uint32_t rgb = row[x];
        if (rgb == f.last_palette_colour) continue;  // pictures are mostly runs of one colour
        if (normal_palette_index(rgb) < 0) {
            ++f.stray_dots;
            continue;
        }
        f.last_palette_colour = rgb;
        f.all_grey = f.all_grey && rgb == (rgb & 255) * 0x010101u;
    }
    if (f.stray_dots > 0 && f.reading == PngReading::automatic) f.indexing = false;
}

ScreenPicture depth_picture(ScreenFitter& f) {
    if (!f.same_size) make_levels(f, f.fit.height);
    ScreenPicture picture;
    picture.depth = true;
    picture.values = std::move(f.levels);
    return picture;
}

}  // namespace

ScreenFitter start_fitting(int width, int height, PngReading reading) {
    ScreenFitter f;
    f.width = width;
    f.height = height;
    f.reading = reading;
    f.fit = fit_to_screen(width, height);
    f.same_size = width == screen_width && height == screen_height;
    f.indexing = reading != PngReading::depth;
    f.depth = reading != PngReading::indexed;
    f.stray_limit = few_dots(width, height);
    if (f.indexing) start_indexing(f);
    if (f.depth) start_depth(f);
    return f;
}

void fit_row(ScreenFitter& f, const uint32_t* row) {
    if (f.rows_done >= f.height) return;
    if (f.reading == PngReading::automatic) look_at_colours(f, row);
    if (f.indexing) index_row(f, row);
    if (f.depth) depth_row(f, row);
    ++f.rows_done;
}

ScreenPicture finish_fitting(ScreenFitter& f) {
    bool indexed = f.reading == PngReading::indexed || (f.reading == PngReading::automatic && f.stray_dots == 0);
    if (indexed) {
        ScreenPicture picture;
        picture.values = std::move(f.indices);
        picture.grey_indices = f.reading == PngReading::automatic && f.all_grey;
        return picture;
    }
    ScreenPicture picture = depth_picture(f);
    if (f.reading == PngReading::automatic && f.stray_dots <= f.stray_limit) picture.stray_dots = f.stray_dots;
    return picture;
}
