// The graphics kit the program draws with: 640x400, 16 colours, two pages.
// Every drawing and reading operation acts on the active page and is clipped to
// 0..639 x 0..399; box corners are inclusive.
// Reading a dot, setting the colour and drawing the smallest boxes are inline: the
// stereogram generator makes about 64000 of each call per picture.
#pragma once

#include <cstdint>

#include "gk_planes.h"

namespace gk {
constexpr int box_outline = 2, box_filled = 3;
// Every box but the small blocks gk_rectangle draws inline; in gk_boxes.cpp.
void draw_box(int control, int x1, int y1, int x2, int y2);
}  // namespace gk

// 85: 640x400, 16 colours, two pages, text over graphics; non-zero on success, 0 when the
// display cannot show it (page 0 then active and shown). -1: back to the plain text
// display (graphics cleared, standard palette). Returns 1 for -1.
int gk_set_video_mode(int mode);
// Previous page, or a negative value for a page that does not exist.
int gk_set_active_page(int page);
int gk_set_visual_page(int page);
// 0: the active page's graphics and the whole text screen; 3: those graphics only.
void gk_clear_screen(int area);
// colour: bytes (lowest first) red, green, blue, 0, each 0..15.
void gk_remap_palette(int index, uint32_t colour);
// Colour index 0..15, or -1 off the screen.
inline int gk_get_pixel(int x, int y) {
    if (!gk::on_screen(x, y)) return -1;
    return gk::dot_colour(gk::active_page(machine().graphics), x, y);
}
inline void gk_set_color(int colour) { machine().graphics.colour = colour & 15; }
void gk_set_line_style(uint16_t mask);
void gk_move_to(int x, int y);
// The line uses the 16-bit style, bit 15 first, one bit per dot, restarting with each line.
void gk_line_to(int x, int y);
// control 2: outline, 3: filled.
inline void gk_rectangle(int control, int x1, int y1, int x2, int y2) {
    if ((control == gk::box_outline || control == gk::box_filled) && gk::is_small_block(x1, y1, x2, y2)) {
        auto& g = machine().graphics;
        gk::fill_small_block(gk::active_page(g), x1, y1, x2, y2, g.colour);
        return;
    }
    gk::draw_box(control, x1, y1, x2, y2);
}
// control 3: the filled ellipse inscribed in the box.
void gk_ellipse(int control, int x1, int y1, int x2, int y2);
// Fills with the current colour from (x, y) up to dots of the boundary colour;
// nothing when (x, y) already has that colour.
void gk_flood_fill(int x, int y, int boundary);

// Colour indices of dots x..x+count-1 of row y, a byte each; a dot off the screen reads 255.
void gk_read_dots(int x, int y, int count, uint8_t* colours);
// Dots x..x+count-1 of rows y..y+height-1 take colours[0..count-1] (each & 15), a whole
// plane byte at a time where eight of them fill one; clipped to the screen.
void gk_put_dots(int x, int y, int height, const uint8_t* colours, int count);

// Byte access to plane 0..3 (blue, red, green, intensity) of the active page:
// 32768 bytes, dot (x, y) is bit 0x80 >> (x % 8) of byte 80*y + x/8.
uint8_t* gk_plane_memory(int plane);
