/*
 * Generates the picture on page 1 from page 0, two lines at a time. One buffer of records and dots
 * is carried through all 200 line pairs, flushed by the scan when it passes the threshold and once
 * more at the end; the assist marks go on top afterwards.
 */
#include "classic/stereogram.h"

#include <memory>
#include <new>

#include "classic/depth_settings.h"
#include "classic/line_scan.h"
#include "platform/graphics/graphics_kit.h"

namespace {

constexpr int first_line_pair = 0;
constexpr int line_pair_end = 400;
constexpr int assist_mark_colour = 4;

void prepare_page_one() {
    gk_set_visual_page(1);
    gk_set_active_page(1);
    gk_clear_screen(3);
    gk_set_active_page(0);
}

// Two discs 13 dots across, 60 dots apart: the repeat distance of level 0, for the eyes to fuse.
void draw_assist_marks() {
    gk_set_color(assist_mark_colour);
    gk_ellipse(3, 284, 194, 296, 206);
    gk_ellipse(3, 344, 194, 356, 206);
}

}  // namespace

int make_stereogram() {
    std::unique_ptr<RunRecord[]> records(new (std::nothrow) RunRecord[run_buffer_capacity]);
    std::unique_ptr<ScannedDots> dots(new (std::nothrow) ScannedDots);
    if (!records || !dots) return 1;
    const DepthSettings& settings = depth_settings();
    DotSource dot_source = settings.colour_dots ? colour_dot : mono_dot;
    RunBuffer buffer{records.get(), 0, dots.get(), !flush_observed()};
    // A fixed seed, so the same source and settings give the same dots.
    seed_random(100);
    prepare_page_one();

    LevelTable levels = level_table(settings);
    LineColours line_colours;
    for (int y = first_line_pair; y < line_pair_end; y += 2) {
        scan_line_pair(y, levels, dot_source, line_colours, buffer);
    }
    flush_run_buffer(buffer);
    records.reset();
    dots.reset();

    // The flush leaves page 0 active; the marks belong on page 1.
    gk_set_active_page(1);
    if (settings.assist_marks) draw_assist_marks();
    gk_set_visual_page(1);
    return 0;
}
