// Dot access to a graphics page in the PC-98 plane layout: bit p of a dot's colour index
// lives in plane p (blue, red, green, intensity), dot (x, y) is bit 0x80 >> (x % 8) of
// byte 80*y + x/8. Shared by the kit's drawing operations; kept inline because the
// stereogram generator reads and draws dot by dot (its calls inline them through graphics_kit.h).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/machine.h"

namespace gk {

constexpr int row_bytes = screen_width / 8;

inline bool on_screen(int x, int y) {
    return static_cast<unsigned>(x) < unsigned(screen_width) && static_cast<unsigned>(y) < unsigned(screen_height);
}

inline Page& active_page(GraphicsState& g) { return g.pages[g.active_page & 1]; }

inline const Page& active_page(const GraphicsState& g) { return g.pages[g.active_page & 1]; }

// The dot's bit of each plane's byte is gathered into one byte lane each, then a multiply
// adds the lanes into the top byte as bits 0..3.
inline int dot_colour(const Page& page, int x, int y) {
    const int at = y * row_bytes + (x >> 3);
    const uint32_t lanes =
        uint32_t(page[0][at]) | uint32_t(page[1][at]) << 8 | uint32_t(page[2][at]) << 16 | uint32_t(page[3][at]) << 24;
    const uint32_t bits = lanes >> (7 - (x & 7)) & 0x01010101u;
    return int(bits * 0x01020408u >> 24);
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

// The stereogram's blocks, 64000 to a picture: corners in order, on the screen, at most
// two dots each way. Outline and filled box are the same there.
inline bool is_small_block(int x1, int y1, int x2, int y2) {
    return unsigned(x1) < unsigned(screen_width) && unsigned(x2) - unsigned(x1) <= 1 &&
           unsigned(x2) < unsigned(screen_width) && unsigned(y1) < unsigned(screen_height) &&
           unsigned(y2) - unsigned(y1) <= 1 && unsigned(y2) < unsigned(screen_height);
}

// A small block's dots in a row as the two bytes from its own byte on, in memory order,
// indexed by 2 * (x1 % 8) + (x2 - x1): one 16-bit merge covers a block across a byte
// boundary. Repeated in four 16-bit lanes, one for each plane as in plane_lanes.
inline constexpr std::array<uint64_t, 16> small_block_masks = [] {
    std::array<uint64_t, 16> masks{};
    for (int i = 0; i < 16; ++i) {
        const unsigned dots = (i & 1 ? 0xC000u : 0x8000u) >> (i >> 1);  // first byte high
        const unsigned first = dots >> 8, second = dots & 0xFF;
        const uint64_t pair = std::endian::native == std::endian::little ? first | second << 8 : first << 8 | second;
        masks[i] = pair * 0x0001000100010001u;
    }
    return masks;
}();

// Each plane's bit of a colour as 16 set or clear bits, plane p at bit 16p: one AND with a
// small block's masks gives the bits all four planes take.
inline constexpr std::array<uint64_t, 16> plane_lanes = [] {
    std::array<uint64_t, 16> lanes{};
    for (int colour = 0; colour < 16; ++colour)
        for (int p = 0; p < 4; ++p)
            if (colour >> p & 1) lanes[colour] |= uint64_t(0xFFFF) << 16 * p;
    return lanes;
}();

inline void merge_pair(uint8_t* at, uint16_t mask, uint16_t set) {
    uint16_t pair;
    std::memcpy(&pair, at, 2);
    pair = uint16_t((pair & ~mask) | set);
    std::memcpy(at, &pair, 2);
}

// The byte after a block's own is in its row when the block crosses into it, and otherwise
// rewritten unchanged; after the last visible byte it is the plane's unseen tail.
inline void fill_small_block(Page& page, int x1, int y1, int x2, int y2, int colour) {
    static_assert(screen_height * row_bytes < plane_bytes, "the byte after the last visible one is in the plane");
    const uint64_t masks = small_block_masks[(x1 & 7) * 2 + (x2 - x1)];
    const uint64_t sets = plane_lanes[colour & 15] & masks;
    const uint16_t mask = uint16_t(masks);
    const int upper = y1 * row_bytes + (x1 >> 3), below = (y2 - y1) * row_bytes;
#pragma GCC unroll 4
    for (int p = 0; p < 4; ++p) {
        const uint16_t set = uint16_t(sets >> 16 * p);
        uint8_t* const at = &page[p][upper];
        merge_pair(at, mask, set);
        merge_pair(at + below, mask, set);  // the same bytes again for one row: no change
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
