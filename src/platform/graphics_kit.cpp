/*
 * Keeps page numbers, palette, colour and line style in the shared machine state; the drawing
 * calls change no dots, and every dot reads as 0.
 */
#include "graphics_kit.h"

#include "machine.h"

int gk_set_video_mode(int) { return 1; }
int gk_set_active_page(int page) { int old = machine().graphics.active_page; machine().graphics.active_page = page; return old; }
int gk_set_visual_page(int page) { int old = machine().graphics.visual_page; machine().graphics.visual_page = page; return old; }
void gk_clear_screen(int) {}
// The index wraps at 16: 17 sets entry 1.
void gk_remap_palette(int index, uint32_t colour) { machine().graphics.palette[index & 15] = colour; }
int gk_get_pixel(int, int) { return 0; }
void gk_set_color(int colour) { machine().graphics.colour = colour; }
void gk_set_line_style(uint16_t mask) { machine().graphics.line_style = mask; }
void gk_move_to(int, int) {}
void gk_line_to(int, int) {}
void gk_rectangle(int, int, int, int, int) {}
void gk_ellipse(int, int, int, int, int) {}
void gk_flood_fill(int, int, int) {}
// The page number is stored unchecked, so its lowest bit picks the page here: 3 gives page 1.
uint8_t* gk_plane_memory(int plane) { return machine().graphics.pages[machine().graphics.active_page & 1][plane & 3].data(); }
