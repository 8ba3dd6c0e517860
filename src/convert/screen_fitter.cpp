/*
 * Fits a picture to the screen one source row at a time, so the source never has to be held whole.
 * start_fitting fixes the placement and prepares buffers for palette indices, for depth, or for
 * both when the reading is automatic. fit_row then takes the rows from top to bottom, and
 * finish_fitting chooses which result to hand out. In an automatic reading the first stray colour
 * ends the index work, while the depth work runs throughout as the fallback. finish_fitting moves
 * buffers out of the fitter, so it is called once, after the last row.
 */
#include "screen_fitter.h"

#include <array>

#include "palette_colours.h"
#include "platform/machine.h"

namespace {

// "A few" dots off the palette: at most one in a hundred.
long long few_dots(int width, int height) { return (int64_t(width) * height) / 100; }

// Turns the weights of axis_weights round: that lists the sources of a target, but rows arrive by
// source. A source row that straddles two fitted rows gets two entries here.
std::vector<std::vector<RowShare>> shares_by_source(int source_size, int target_size) {
    std::vector<std::vector<RowShare>> shares(source_size);
    std::vector<std::vector<AxisWeight>> by_target = axis_weights(source_size, target_size);
    for (int t = 0; t < target_size; ++t) {
        for (const AxisWeight& w : by_target[t]) shares[w.source].push_back({t, w.weight});
    }
    return shares;
}

// A grey is its own luma; depth maps are mostly grey, and the weighing is left out for them.
uint8_t brightness(uint32_t rgb) {
    uint32_t grey = rgb & 255;
    return rgb == grey * 0x010101u ? static_cast<uint8_t>(grey) : luma(rgb);
}

void start_indexing(ScreenFitter& f) {
    f.nearest_columns.resize(f.fit.width);
    for (int t = 0; t < f.fit.width; ++t) f.nearest_columns[t] = nearest_source(t, f.width, f.fit.width);
    // Dots outside the fitted area are not written later, so this 0 is also the border's colour.
    f.indices.assign(screen_width * screen_height, 0);
}

void start_depth(ScreenFitter& f) {
    // At the screen's own size one level a dot is enough, and the weights and sums are not needed.
    if (f.same_size) {
        f.levels.assign(screen_width * screen_height, 0);
        return;
    }
    f.across = axis_weights(f.width, f.fit.width);
    f.down = shares_by_source(f.height, f.fit.height);
    f.greys.resize(f.width);
    f.row_sums.resize(f.fit.width);
    f.sums.assign(std::size_t(f.fit.width) * f.fit.height, 0.0);
}

// Which fitted rows take this source row as their nearest, and their indices from it.
void index_row(ScreenFitter& f, const uint32_t* row) {
    // Continues where the last source row left off. When enlarging, several fitted rows may take
    // this one; when shrinking, it may be passed over and the loop breaks at once. A skipped
    // source row would leave the loop waiting for it, and the fitted rows below would stay 0.
    for (; f.next_indexed_row < f.fit.height; ++f.next_indexed_row) {
        if (nearest_source(f.next_indexed_row, f.height, f.fit.height) != f.rows_done) break;
        uint8_t* out = &f.indices[std::size_t(f.fit.y + f.next_indexed_row) * screen_width + f.fit.x];
        for (int t = 0; t < f.fit.width; ++t) {
            uint32_t rgb = row[f.nearest_columns[t]];
            int index = normal_palette_index(rgb);
            // The nearest colour is needed only in the indexed reading: an automatic one has
            // stopped indexing before a row with a stray colour gets here.
            out[t] = static_cast<uint8_t>(index >= 0 ? index : nearest_normal_index(rgb));
        }
    }
}

// Rows first (each source row to the fitted width), then into the fitted rows it covers,
// each fitted dot's sum taking its source rows in order.
void depth_row(ScreenFitter& f, const uint32_t* row) {
    if (f.same_size) {
        // Unaveraged brightness is a whole number from 0 to 255, so the levels are worked out once
        // for all pictures.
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
        // Makes the weighted sum an average across. The matching division by the height waits for
        // depth_picture, because later source rows may still add to the same fitted row.
        f.row_sums[t] = sum / f.width;
    }
    for (const RowShare& share : f.down[f.rows_done]) {
        double* sums = &f.sums[std::size_t(share.target) * f.fit.width];
        for (int t = 0; t < f.fit.width; ++t) sums[t] += double(share.weight) * f.row_sums[t];
    }
}

// Counts the dots that are no normal-palette colour, up to a few more than "a few".
void look_at_colours(ScreenFitter& f, const uint32_t* row) {
    // Stops at one past the limit: a 640 x 400 picture allows 2560, so counting ends at 2561,
    // which is enough to know there are too many.
    for (int x = 0; x < f.width && f.stray_dots <= f.stray_limit; ++x) {
        uint32_t rgb = row[x];
        // Only palette colours are remembered, so a run of one stray colour still counts dot by
        // dot.
        if (rgb == f.last_palette_colour) continue;   // pictures are mostly runs of one colour
        if (normal_palette_index(rgb) < 0) {
            ++f.stray_dots;
            continue;
        }
        f.last_palette_colour = rgb;
        f.all_grey = f.all_grey && rgb == (rgb & 255) * 0x010101u;
    }
    // finish_fitting takes the indices of an automatic reading only with no stray dots, so one is
    // enough to give them up.
    if (f.stray_dots > 0 && f.reading == PngReading::automatic) f.indexing = false;
}

ScreenPicture depth_picture(ScreenFitter& f) {
    ScreenPicture picture;
    picture.depth = true;
    if (f.same_size) {
        picture.values = std::move(f.levels);
        return picture;
    }
    picture.values.assign(screen_width * screen_height, 0);
    for (int y = 0; y < f.fit.height; ++y) {
        for (int x = 0; x < f.fit.width; ++x) {
            double average = f.sums[std::size_t(y) * f.fit.width + x] / f.height;
            picture.values[std::size_t(f.fit.y + y) * screen_width + f.fit.x + x] =
                static_cast<uint8_t>(depth_level(average));
        }
    }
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
    // Surplus rows are ignored; `down` has no entry for them.
    if (f.rows_done >= f.height) return;
    // Must come before index_row, since it may switch the indexing off for this very row.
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
    // Past the limit the count was cut short and says nothing exact, so it is passed on only for
    // "a few".
    if (f.reading == PngReading::automatic && f.stray_dots <= f.stray_limit) picture.stray_dots = f.stray_dots;
    return picture;
}
