// Drawing the run buffer on page 1: record by record, or from the dots the scan kept
// beside the records, a whole plane byte at a time. Both give the same page, since the
// records of one batch never overlap and cover their line pairs without a gap.
#include <utility>

#include "classic/line_scan.h"
#include "classic/stereogram.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"

namespace {

thread_local FlushObserver flush_observer;

// The records run in scan order from the first's column on its line pair to the last's on
// its own, and the dots hold every line pair between.
void draw_scanned(const RunRecord* records, int count, const ScannedDots& dots) {
    const RunRecord& first = records[0];
    const RunRecord& last = records[count - 1];
    for (int y = first.y; y <= last.y; y += 2) {
        const int from = y == first.y ? first.x_first : 0;
        const int to = y == last.y ? last.x_last : screen_width - 1;
        const uint8_t* row = dots[y / 2 % scanned_line_pairs].data();
        gk_put_dots(from, y, 2, row + from, to - from + 1);
    }
    gk_set_color(last.colour);
}

}  // namespace

void set_flush_observer(FlushObserver observer) { flush_observer = std::move(observer); }

bool flush_observed() { return bool(flush_observer); }

void flush_runs(const RunRecord* records, int count) {
    if (flush_observer) flush_observer(records, count);
    gk_set_active_page(1);
    for (int i = 0; i < count; ++i) {
        const RunRecord& run = records[i];
        gk_set_color(run.colour);
        gk_rectangle(2, run.x_first, run.y, run.x_last, run.y + 1);
    }
    gk_set_active_page(0);
}

void flush_run_buffer(const RunBuffer& buffer) {
    if (!buffer.dots) {
        flush_runs(buffer.records, buffer.count);
        return;
    }
    if (flush_observer) flush_observer(buffer.records, buffer.count);
    gk_set_active_page(1);
    if (buffer.count > 0) draw_scanned(buffer.records, buffer.count, *buffer.dots);
    gk_set_active_page(0);
}
