/*
 * Hands the drawing page to the PNG writer as palette indices. Both writers pass on the same
 * IndexedRows, whose row_at callback reads the page only when a row is asked for, so the page must
 * stay selected and unchanged until the writing ends.
 */
#include "planes_to_png.h"

#include "classic/depth_settings.h"
#include "palette_colours.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"

namespace {

std::vector<uint32_t> normal_palette_colours() {
    std::vector<uint32_t> palette;
    for (int index = 0; index <= max_colour_index; ++index) palette.push_back(normal_rgb(index));
    return palette;
}

// Whole division repeats each dot: at scale 3, columns 0 to 2 read dot 0 and columns 3 to 5 read
// dot 1.
void page_row(int scale, int y, uint8_t* row) {
    for (int x = 0; x < screen_width * scale; ++x) row[x] = static_cast<uint8_t>(gk_get_pixel(x / scale, y / scale));
}

}  // namespace

IndexedRows active_page_rows(int scale) {
    IndexedRows rows;
    rows.width = screen_width * scale;
    rows.height = screen_height * scale;
    rows.palette = normal_palette_colours();
    // Captures `scale` by value, as the callback is called after this function has returned.
    rows.row_at = [scale](int y, uint8_t* row) { page_row(scale, y, row); };
    return rows;
}

bool write_active_page_png(const std::string& host_path, int scale) {
    return write_indexed_png(host_path, active_page_rows(scale));
}

bool write_active_page_png(std::FILE* stream, int scale) { return write_indexed_png(stream, active_page_rows(scale)); }
