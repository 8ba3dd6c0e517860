// The kit's screen state: video mode, pages, clearing, palette and the drawing settings
// (dots and the colour are read and set inline in graphics_kit.h).
// Lines, boxes, ellipses and the flood fill live in the gk_*.cpp files beside it.
#include "graphics_kit.h"

#include "gk_planes.h"
#include "platform/display/display.h"
#include "platform/machine.h"

namespace {

constexpr int mode_640x400_two_pages = 85;
constexpr int mode_text_only = -1;

bool page_exists(int page) { return page == 0 || page == 1; }

void clear_page(Page& page) {
    for (auto& plane : page) plane.fill(0);
}

}  // namespace

int gk_set_video_mode(int mode) {
    auto& g = machine().graphics;
    if (mode == mode_640x400_two_pages) {
        g.active_page = 0;
        g.visual_page = 0;
        if (!display().open_screen()) return 0;
        g.mode_set = true;
        return 1;
    }
    if (mode == mode_text_only) {
        display().close_screen();
        for (auto& page : g.pages) clear_page(page);
        g.palette = GraphicsState::standard_palette();
        g.mode_set = false;
        g.active_page = 0;
        g.visual_page = 0;
        machine().text.cursor_shown = true;
        return 1;
    }
    return 0;  // no other mode exists on this machine
}

int gk_set_active_page(int page) {
    auto& g = machine().graphics;
    if (!page_exists(page)) return -1;
    const int previous = g.active_page;
    g.active_page = page;
    return previous;
}

int gk_set_visual_page(int page) {
    auto& g = machine().graphics;
    if (!page_exists(page)) return -1;
    const int previous = g.visual_page;
    g.visual_page = page;
    return previous;
}

void gk_clear_screen(int area) {
    constexpr int graphics_and_text = 0, graphics_only = 3;
    if (area != graphics_and_text && area != graphics_only) return;
    clear_page(gk::active_page(machine().graphics));
    if (area == graphics_and_text) clear_text_memory(machine().text);
}

void gk_remap_palette(int index, uint32_t colour) {
    if (index < 0 || index > 15) return;
    machine().graphics.palette[index] = colour & 0x000F0F0F;
}

void gk_set_line_style(uint16_t mask) { machine().graphics.line_style = mask; }

void gk_move_to(int x, int y) {
    auto& g = machine().graphics;
    g.position_x = x;
    g.position_y = y;
}

uint8_t* gk_plane_memory(int plane) { return gk::active_page(machine().graphics)[plane & 3].data(); }
