// Rows of dots as one byte each, read from and written to the four planes eight dots at a
// time: a plane byte holds eight dots, so eight colour indices make one byte of each plane.
#include "graphics_kit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gk_planes.h"

namespace {

constexpr uint8_t off_screen = 255;
constexpr uint64_t lane_bit = 0x0101010101010101u;

// Eight dots as eight byte lanes, the leftmost dot in the lowest byte of memory.
uint64_t load_lanes(const uint8_t* dots) {
    uint64_t lanes;
    std::memcpy(&lanes, dots, 8);
    return std::endian::native == std::endian::little ? lanes : __builtin_bswap64(lanes);
}

void store_lanes(uint8_t* dots, uint64_t lanes) {
    if constexpr (std::endian::native != std::endian::little) lanes = __builtin_bswap64(lanes);
    std::memcpy(dots, &lanes, 8);
}

// A plane byte spread into eight lanes, bit 7 (the leftmost dot) into the lowest lane.
constexpr std::array<uint64_t, 256> spread_bits = [] {
    std::array<uint64_t, 256> spread{};
    for (int byte = 0; byte < 256; ++byte)
        for (int dot = 0; dot < 8; ++dot)
            if (byte >> (7 - dot) & 1) spread[byte] |= uint64_t(1) << 8 * dot;
    return spread;
}();

uint64_t dots_of_byte(const Page& page, int at) {
    return spread_bits[page[0][at]] | spread_bits[page[1][at]] << 1 | spread_bits[page[2][at]] << 2 |
           spread_bits[page[3][at]] << 3;
}

// Bit p of each lane into one byte, lane 0 at bit 7: the multiply moves lane i's bit to
// bit 63 - i, and no two partial products meet, so nothing carries.
uint8_t plane_byte(uint64_t lanes, int plane) {
    return uint8_t(((lanes >> plane) & lane_bit) * 0x8040201008040201u >> 56);
}

// The plane bytes of byte columns first..last, a row's worth for each plane.
using PlaneRows = std::array<std::array<uint8_t, gk::row_bytes>, 4>;

void pack_column(PlaneRows& bytes, int column, uint64_t lanes) {
    for (int p = 0; p < 4; ++p) bytes[p][column] = plane_byte(lanes, p);
}

#if defined(__SSE2__)
// Sixteen dots at once: with the lanes in reverse order the sign bits that movemask
// gathers come out leftmost dot first, and shifting each plane's bit up to the sign bit
// gives that plane's two bytes.
void put_pair(std::array<uint8_t, gk::row_bytes>& plane, int at, int mask) {
    plane[at] = uint8_t(mask >> 8);
    plane[at + 1] = uint8_t(mask);
}

int pack_pairs(PlaneRows& bytes, int column, int columns, const uint8_t* dots) {
    int done = 0;
    for (; done + 2 <= columns; done += 2, dots += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dots));
        v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
        v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1));
        v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
        const int at = column + done;
        put_pair(bytes[0], at, _mm_movemask_epi8(_mm_slli_epi16(v, 7)));
        put_pair(bytes[1], at, _mm_movemask_epi8(_mm_slli_epi16(v, 6)));
        put_pair(bytes[2], at, _mm_movemask_epi8(_mm_slli_epi16(v, 5)));
        put_pair(bytes[3], at, _mm_movemask_epi8(_mm_slli_epi16(v, 4)));
    }
    return done;
}
#else
int pack_pairs(PlaneRows&, int, int, const uint8_t*) { return 0; }
#endif

// Whole columns column..column+columns-1 from their dots.
void pack_columns(PlaneRows& bytes, int column, int columns, const uint8_t* dots) {
    for (int done = pack_pairs(bytes, column, columns, dots); done < columns; ++done)
        pack_column(bytes, column + done, load_lanes(dots + 8 * done));
}

// Dots from..to of one byte column (`column` * 8 on) out of `colours`, which holds screen
// column `first` at index 0; the column's other dots come out 0 and are masked away.
uint64_t partial_column(const uint8_t* colours, int first, int column, int from, int to) {
    std::array<uint8_t, 8> dots{};
    for (int x = from; x <= to; ++x) dots[x - column * 8] = colours[x - first];
    return load_lanes(dots.data());
}

void write_rows(Page& page, const PlaneRows& bytes, int top, int bottom, int left, int right) {
    const int first = left >> 3, last = right >> 3;
    uint8_t head = uint8_t(0xFF >> (left & 7)), tail = uint8_t(0xFF << (7 - (right & 7)));
    if (first == last) head &= tail;
    const int middle = first == last ? 0 : last - first - 1;
    for (int p = 0; p < 4; ++p) {
        uint8_t* row = page[p].data() + top * gk::row_bytes;
        for (int y = top; y <= bottom; ++y, row += gk::row_bytes) {
            gk::merge_bits(row[first], head, bytes[p][first]);
            std::memcpy(row + first + 1, &bytes[p][first + 1], middle);
            if (last != first) gk::merge_bits(row[last], tail, bytes[p][last]);
        }
    }
}

}  // namespace

void gk_read_dots(int x, int y, int count, uint8_t* colours) {
    if (count <= 0) return;
    std::memset(colours, off_screen, count);
    if (y < 0 || y >= screen_height) return;
    const int left = std::max(x, 0), right = std::min<int64_t>(int64_t(x) + count - 1, screen_width - 1);
    if (left > right) return;
    const Page& page = gk::active_page(machine().graphics);
    const int row = y * gk::row_bytes;
    std::array<uint8_t, screen_width> dots;
    for (int column = left >> 3; column <= right >> 3; ++column)
        store_lanes(dots.data() + column * 8, dots_of_byte(page, row + column));
    std::memcpy(colours + (left - x), dots.data() + left, right - left + 1);
}

void gk_put_dots(int x, int y, int height, const uint8_t* colours, int count) {
    if (height <= 0 || count <= 0) return;
    const int top = std::max(y, 0);
    const int bottom = std::min<int64_t>(int64_t(y) + height - 1, screen_height - 1);
    const int left = std::max(x, 0), right = std::min<int64_t>(int64_t(x) + count - 1, screen_width - 1);
    if (top > bottom || left > right) return;
    const int first = left >> 3, last = right >> 3;
    PlaneRows bytes;
    pack_column(bytes, first, partial_column(colours, x, first, left, std::min(right, first * 8 + 7)));
    if (last - first > 1) pack_columns(bytes, first + 1, last - first - 1, colours + ((first + 1) * 8 - x));
    if (last != first) pack_column(bytes, last, partial_column(colours, x, last, last * 8, right));
    write_rows(gk::active_page(machine().graphics), bytes, top, bottom, left, right);
}
