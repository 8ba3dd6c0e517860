#include "sjis.h"

namespace {

// JIS X 0208 rows and cells run 1..94, coded as 21h..7Eh.
constexpr int jis_offset = 0x20;
constexpr int last_row = 94;

bool is_jis_byte(int b) { return b >= 0x21 && b <= 0x7E; }

}  // namespace

bool is_sjis_lead_byte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Each lead byte covers two JIS rows: trail bytes 40h..9Eh (without 7Fh) give the odd
// row, 9Fh..FCh the even one.
uint16_t sjis_to_jis(uint16_t sjis) {
    const int lead = sjis >> 8;
    const int trail = sjis & 0xFF;
    if (!is_sjis_lead_byte(static_cast<uint8_t>(lead))) return 0;
    const int pair = lead <= 0x9F ? lead - 0x81 : lead - 0xC1;
    int row, column;
    if (trail >= 0x40 && trail <= 0x7E) {
        row = 2 * pair + 1;
        column = trail - 0x3F;
    } else if (trail >= 0x80 && trail <= 0x9E) {
        row = 2 * pair + 1;
        column = trail - 0x40;
    } else if (trail >= 0x9F && trail <= 0xFC) {
        row = 2 * pair + 2;
        column = trail - 0x9E;
    } else {
        return 0;
    }
    if (row > last_row) return 0;
    return static_cast<uint16_t>((row + jis_offset) << 8 | (column + jis_offset));
}

uint16_t jis_to_sjis(uint16_t jis) {
    const int high = jis >> 8;
    const int low = jis & 0xFF;
    if (!is_jis_byte(high) || !is_jis_byte(low)) return 0;
    const int row = high - jis_offset;
    const int column = low - jis_offset;
    const int lead = (row + 1) / 2 + (row <= 62 ? 0x80 : 0xC0);
    int trail;
    if (row % 2 == 1) {
        trail = column + 0x3F;
        if (trail >= 0x7F) ++trail;  // 7Fh is never a trail byte
    } else {
        trail = column + 0x9E;
    }
    return static_cast<uint16_t>(lead << 8 | trail);
}
