/*
 * Draws the stereogram on page 1 from the depth picture on page 0. scan_line_pair reads levels
 * from page 0 and collects runs, and flush_runs draws them whenever the buffer passes its
 * threshold and once more at the end. The scan needs page 0 active, so prepare_page_one and
 * flush_runs both switch back to it after touching page 1.
 */
#include "stereo/stereogram.h"

#include <memory>
#include <new>
#include <utility>

#include "platform/graphics/graphics_kit.h"
#include "shell/error_report.h"
#include "stereo/depth_settings.h"
#include "stereo/line_scan.h"

namespace {

thread_local FlushObserver flush_observer;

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

void set_flush_observer(FlushObserver observer) { flush_observer = std::move(observer); }

void flush_runs(const RunRecord* records, int count) {
    if (flush_observer) flush_observer(records, count);
    gk_set_active_page(1);
    for (int i = 0; i < count; ++i) {
        const RunRecord& run = records[i];
        gk_set_color(run.colour);
        // A run is two lines high, which is why the scan steps y by 2.
        gk_rectangle(2, run.x_first, run.y, run.x_last, run.y + 1);
    }
    gk_set_active_page(0);
}

void make_stereogram() {
    std::unique_ptr<RunRecord[]> records(new (std::nothrow) RunRecord[run_buffer_capacity]);
    if (!records) {
        report_error(1);
        return;
    }
    const DepthSettings& settings = depth_settings();
    DotSource dot_source = settings.colour_dots ? colour_dot : mono_dot;
    RunBuffer buffer{records.get(), 0};
    // The fixed seed makes the same picture and settings give the same dots.
    seed_random(100);
    prepare_page_one();

    LevelTable levels = level_table(settings);
    LineColours line_colours;
    for (int y = first_line_pair; y < line_pair_end; y += 2) {
        scan_line_pair(y, levels, dot_source, line_colours, buffer);
    }
    // Draws the runs still below the threshold; records may be freed only after this, since buffer
    // borrows them.
    flush_runs(buffer.records, buffer.count);
    records.reset();

    gk_set_active_page(1);
    if (settings.assist_marks) draw_assist_marks();
    gk_set_visual_page(1);
}
