// The screen as the PC-98 shows it: the shown graphics page through the palette, and the
// text screen over it in the eight digital colours.
#include "compositor.h"

#include <array>

#include "font.h"

namespace {

constexpr int cell_width = 8, cell_height = 16;
// The console stores a double-byte character in two neighbouring cells: the JIS code, then the
// same code with this bit set, so 222Eh is followed by A22Eh.
constexpr uint16_t right_half_flag = 0x8000;

// PC-98 text attribute bits.
constexpr uint8_t attribute_visible = 0x01;  // clear: the glyph is hidden
constexpr uint8_t attribute_reverse = 0x04;
constexpr uint8_t attribute_blue = 0x20, attribute_red = 0x40, attribute_green = 0x80;

using CellGlyph = std::array<uint8_t, cell_height>;  // one 8-dot row per line, bit 7 leftmost

// A code without a glyph still shows that something is there: an outline box, across
// both cells for a double-byte character.
constexpr uint8_t box_edge_half = 0x7E, box_side_half = 0x42;
// The two halves join: 7Fh runs to the left cell's last dot and FEh starts at the right cell's
// first, while the sides stand only at the outer ends.
constexpr uint8_t box_edge_left = 0x7F, box_side_left = 0x40, box_edge_right = 0xFE, box_side_right = 0x02;

// Rows 0 and 15 stay empty. The edges are set after the loop because they replace the side pattern
// in rows 1 and 14.
CellGlyph empty_box(uint8_t edge, uint8_t side) {
    CellGlyph g{};
    for (int r = 1; r < cell_height - 1; ++r) g[r] = side;
    g[1] = g[cell_height - 2] = edge;
    return g;
}

CellGlyph cell_glyph(uint16_t code) {
    CellGlyph g{};
    if (code < 0x100) {
        const uint8_t* rows = half_width_glyph(uint8_t(code));
        if (!rows) return empty_box(box_edge_half, box_side_half);
        for (int r = 0; r < cell_height; ++r) g[r] = rows[r];
        return g;
    }
    const bool right = code & right_half_flag;
    const uint8_t* rows = full_width_glyph(code & ~right_half_flag);
    if (!rows) return right ? empty_box(box_edge_right, box_side_right) : empty_box(box_edge_left, box_side_left);
    // A full-width row is two bytes, so the right half of row 3 is byte 7.
    for (int r = 0; r < cell_height; ++r) g[r] = rows[r * 2 + (right ? 1 : 0)];
    return g;
}

// The bits mix: 40h with 80h gives FFFF00h, yellow. With none set the result is black, which still
// covers the graphics.
uint32_t text_colour(uint8_t attribute) {
    return (attribute & attribute_red ? 0xFF0000u : 0) | (attribute & attribute_green ? 0x00FF00u : 0) |
           (attribute & attribute_blue ? 0x0000FFu : 0);
}

void draw_graphics(const GraphicsState& g, std::vector<uint32_t>& pixels) {
    std::array<uint32_t, 16> rgb{};
    for (int i = 0; i < 16; ++i) rgb[i] = palette_rgb(g.palette[i]);
    const Page& page = g.pages[g.visual_page & 1];
    for (int at = 0; at < plane_visible_bytes; ++at) {
        const uint8_t b = page[0][at], r = page[1][at], gr = page[2][at], e = page[3][at];
        uint32_t* out = pixels.data() + at * 8;
        for (int bit = 0; bit < 8; ++bit) {
            const int s = 7 - bit;
            // Planes 0 to 3 supply index bits 0 to 3: a dot set in planes 0 and 2 takes rgb[5].
            out[bit] = rgb[(b >> s & 1) | (r >> s & 1) << 1 | (gr >> s & 1) << 2 | (e >> s & 1) << 3];
        }
    }
}

// Clear bits write nothing, which lets the graphics show through. Nothing is clipped, so the
// caller must pass a cell on the screen.
void draw_cell(int row, int column, const CellGlyph& glyph, uint32_t colour, std::vector<uint32_t>& pixels) {
    uint32_t* origin = pixels.data() + row * cell_height * screen_width + column * cell_width;
    for (int r = 0; r < cell_height; ++r)
        for (int d = 0; d < cell_width; ++d)
            if (glyph[r] & (0x80 >> d)) origin[r * screen_width + d] = colour;
}

void draw_text(const TextState& t, std::vector<uint32_t>& pixels) {
    for (int row = 0; row < text_rows; ++row)
        for (int column = 0; column < text_columns; ++column) {
            const int i = row * text_columns + column;
            const uint8_t attribute = t.attributes[i];
            CellGlyph glyph = attribute & attribute_visible ? cell_glyph(t.codes[i]) : CellGlyph{};
            // Reversal comes after hiding, so a hidden cell with this bit becomes a solid block.
            if (attribute & attribute_reverse)
                for (auto& r : glyph) r = uint8_t(~r);
            draw_cell(row, column, glyph, text_colour(attribute), pixels);
        }
}

void draw_cursor(const TextState& t, std::vector<uint32_t>& pixels) {
    if (t.cursor_row < 0 || t.cursor_row >= text_rows || t.cursor_column < 0 || t.cursor_column >= text_columns) return;
    CellGlyph bar{};
    bar[cell_height - 2] = bar[cell_height - 1] = 0xFF;
    draw_cell(t.cursor_row, t.cursor_column, bar, 0xFFFFFF, pixels);
}

}  // namespace

// The order is the layering. A reused buffer keeps its old dots through resize, and the graphics
// pass is what paints over them.
void compose_screen(const Machine& m, std::vector<uint32_t>& pixels, bool cursor_visible_now) {
    pixels.resize(screen_width * screen_height);
    draw_graphics(m.graphics, pixels);
    draw_text(m.text, pixels);
    if (m.text.cursor_shown && cursor_visible_now) draw_cursor(m.text, pixels);
}

// Red sits in the lowest byte of an entry but the highest of the result: 000F0Ah becomes AAFF00h.
uint32_t palette_rgb(uint32_t entry) {
    const uint32_t r = entry & 15, g = (entry >> 8) & 15, b = (entry >> 16) & 15;
    return (r * 17) << 16 | (g * 17) << 8 | (b * 17);
}
