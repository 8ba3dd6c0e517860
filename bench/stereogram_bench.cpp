// The generator through the graphics kit against the same algorithm as a plain loop over
// index arrays, on a source picture whose depth changes every few dots.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "classic/depth_settings.h"
#include "classic/line_scan.h"
#include "classic/stereogram.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"

namespace {

using Picture = std::vector<uint8_t>;  // 640 x 400 palette indices

// Diagonal bands 7 dots wide stepping through all 16 levels, crossed by rows of 5 lines,
// so most records meet a change of depth.
Picture depth_picture() {
    Picture picture(screen_width * screen_height);
    for (int y = 0; y < screen_height; ++y) {
        // The mask wraps the sum into the 16 levels: at (639, 399) it is 91 + 79 + 0 = 170, which
        // gives 10.
        for (int x = 0; x < screen_width; ++x) picture[y * screen_width + x] = (x / 7 + y / 5 + (x * y) % 3) & 15;
    }
    return picture;
}

// Bit p of an index goes to plane p, eight dots to a byte with the leftmost in the highest bit.
// Index 5 at x = 10 sets 0x20 in byte 80 * y + 1 of planes 0 and 2.
void put_on_page(const Picture& picture, int page) {
    Page& planes = machine().graphics.pages[page];
    // Dots are only ORed in below, so bits left from an earlier picture would mix with the new
    // ones.
    for (auto& plane : planes) plane.fill(0);
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            int index = picture[y * screen_width + x];
            for (int p = 0; p < 4; ++p) {
                if (index >> p & 1) planes[p][80 * y + x / 8] |= 0x80 >> (x % 8);
            }
        }
    }
}

// The inverse of put_on_page: bit p of each index is gathered from plane p.
Picture read_page(int page) {
    const Page& planes = machine().graphics.pages[page];
    Picture picture(screen_width * screen_height);
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            int index = 0;
            for (int p = 0; p < 4; ++p) index |= (planes[p][80 * y + x / 8] >> (7 - x % 8) & 1) << p;
            picture[y * screen_width + x] = index;
        }
    }
    return picture;
}

// The limit 42 takes in offsets such as (6, 2), at 40, and leaves out (6, 3), at 45. Nothing is
// clipped, so a centre must lie at least 6 dots inside the picture.
void fill_disc(Picture& out, int centre_x, int centre_y) {
    for (int y = centre_y - 6; y <= centre_y + 6; ++y) {
        for (int x = centre_x - 6; x <= centre_x + 6; ++x) {
            int dx = x - centre_x, dy = y - centre_y;
            if (dx * dx + dy * dy <= 42) out[y * screen_width + x] = 4;
        }
    }
}

// The baseline: the generator's steps with the pages as plain index arrays.
void plain_stereogram(const Picture& source, Picture& out, const LevelTable& levels, bool colour, bool marks) {
    DotSource dot_source = colour ? colour_dot : mono_dot;
    seed_random(100);
    std::fill(out.begin(), out.end(), 0);
    LineColours line_colours;
    // One pass fills two rows from the depth of the upper one; odd source rows are not read.
    for (int y = 0; y < screen_height; y += 2) {
        line_colours.fill(unset_colour);
        uint8_t* upper = &out[y * screen_width];
        uint8_t* lower = upper + screen_width;
        const uint8_t* depth_row = &source[y * screen_width];
        for (int x = 0; x < screen_width;) {
            int c = line_colours[x];
            int w = 2;
            // An unset dot draws a new colour for a pair. A dot already set by an earlier repeat
            // moves as a pair only if its neighbour has the same colour, otherwise alone.
            if (c == unset_colour) c = dot_source();
            else if (line_colours[x + 1] != c) w = 1;
            // The depth at x serves the whole pair, and a larger table entry brings the repeat
            // closer.
            int distance = base_repeat_distance - levels[depth_row[x]];
            for (int k = x; k < x + w; ++k) {
                line_colours[k + distance] = static_cast<uint8_t>(c);
                // A pair starting at x = 639 reaches k = 640, which in upper is the first dot of
                // lower, and in the last lower row is past the end of the picture.
                if (k < screen_width) upper[k] = lower[k] = static_cast<uint8_t>(c);
            }
            x += w;
        }
    }
    if (marks) {
        fill_disc(out, 290, 200);
        fill_disc(out, 350, 200);
    }
}

void set_up(bool colour) {
    reset_machine();
    gk_set_video_mode(85);
    reset_depth_settings();
    depth_settings().colour_dots = colour;
    // Filled last, so that neither the reset nor the mode change can disturb the source.
    put_on_page(depth_picture(), 0);
}

// Outside the marks (whose rounding is the kit's), the two must agree dot for dot.
void check_same(const Picture& a, const Picture& b) {
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            // The discs span x 284 to 296 and 344 to 356, y 194 to 206; the box adds 2 dots on
            // each side and also skips the gap between them.
            bool near_marks = y >= 192 && y <= 208 && x >= 282 && x <= 358;
            if (!near_marks && a[y * screen_width + x] != b[y * screen_width + x]) {
                std::fprintf(stderr, "generator and baseline differ at (%d, %d)\n", x, y);
                std::abort();
            }
        }
    }
}

void generator(benchmark::State& state) {
    bool colour = state.range(0) != 0;
    set_up(colour);
    for (auto _ : state) {
        make_stereogram();
        benchmark::ClobberMemory();
    }
    Picture baseline_out(screen_width * screen_height);
    // Run after the timed loop, so the check costs no measured time; it compares the page left by
    // the last iteration.
    plain_stereogram(depth_picture(), baseline_out, level_table(depth_settings()), colour, true);
    check_same(read_page(1), baseline_out);
    state.SetLabel(colour ? "colour" : "mono");
}

void baseline(benchmark::State& state) {
    bool colour = state.range(0) != 0;
    set_up(colour);
    Picture source = depth_picture();
    Picture out(screen_width * screen_height);
    // The table depends on the settings made by set_up and is built once, outside the timing.
    LevelTable levels = level_table(depth_settings());
    for (auto _ : state) {
        plain_stereogram(source, out, levels, colour, true);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(colour ? "colour" : "mono");
}

}  // namespace

// Argument 1 runs in colour, 0 in mono.
BENCHMARK(generator)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(baseline)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
