// Dot access to a graphics page in the PC-98 plane layout: bit p of a dot's colour index
// lives in plane p (blue, red, green, intensity), dot (x, y) is bit 0x80 >> (x % 8) of
// byte 80*y + x/8. Shared by the kit's drawing operations; kept inline because the
// stereogram generator reads and draws dot by dot.
#pragma once

#include <cstdint>
#include <cstring>

#include "machine.h"

namespace gk {

constexpr int row_bytes = screen_width / 8;

inline bool on_screen(int x, int y) {
    return static_cast<unsigned>(x) < unsigned(screen_width) && static_cast<unsigned>(y) < unsigned(screen_height);
}

inline Page& active_page(GraphicsState& g) { return g.pages[g.active_page & 1]; }

inline int dot_colour(const Page& page, int x, int y) {
    const int at = y * row_bytes + (x >> 3);
    const int shift = 7 - (x & 7);
    return (page[0][at] >> shift & 1) | (page[1][at] >> shift & 1) << 1 | (page[2][at] >> shift & 1) << 2 |
           (page[3][at] >> shift & 1) << 3;
}

// Sets the mask's bits of `byte` to those of `fill` (0x00 or 0xFF), without a branch:
// the stereogram's random colours would defeat the branch predictor.
inline void merge_bits(uint8_t& byte, uint8_t mask, uint8_t fill) { byte = uint8_t((byte & ~mask) | (fill & mask)); }

inline uint8_t plane_fill(int colour, int plane) { return uint8_t(-(colour >> plane & 1)); }

inline void put_dot(Page& page, int x, int y, int colour) {
    const int at = y * row_bytes + (x >> 3);
    const uint8_t mask = uint8_t(0x80 >> (x & 7));
    for (int p = 0; p < 4; ++p) merge_bits(page[p][at], mask, plane_fill(colour, p));
}

// Dots xa..xb of rows top..bottom; the caller has clipped them to the screen.
inline void fill_rows(Page& page, int top, int bottom, int xa, int xb, int colour) {
    const int first = xa >> 3, last = xb >> 3, middle = last - first - 1;
    uint8_t head = uint8_t(0xFF >> (xa & 7));
    uint8_t tail = uint8_t(0xFF << (7 - (xb & 7)));
    if (first == last) {
        head &= tail;
        tail = 0;  // the last byte is the first: leave it as the head made it
    }
    for (int p = 0; p < 4; ++p) {
        const uint8_t fill = plane_fill(colour, p);
        uint8_t* row = page[p].data() + top * row_bytes;
        for (int y = top; y <= bottom; ++y, row += row_bytes) {
            merge_bits(row[first], head, fill);
            if (middle > 0) std::memset(row + first + 1, fill, middle);
            merge_bits(row[last], tail, fill);
        }
    }
}

inline void fill_span(Page& page, int y, int xa, int xb, int colour) { fill_rows(page, y, y, xa, xb, colour); }

// Clips the span to the screen first; nothing when it misses it.
inline void fill_clipped_span(Page& page, int y, int xa, int xb, int colour) {
    if (y < 0 || y >= screen_height) return;
    if (xa < 0) xa = 0;
    if (xb > screen_width - 1) xb = screen_width - 1;
    if (xa <= xb) fill_span(page, y, xa, xb, colour);
}

}  // namespace gk
