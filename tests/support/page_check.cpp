/*
 * Sets dots plane by plane and names the first byte in which two sets of pages differ, searching
 * byte by byte only after a bulk compare fails.
 */
#include "page_check.h"

#include <cstdint>
#include <cstring>

void set_dot(Page& page, int x, int y, int colour) {
    for (int p = 0; p < 4; ++p) {
        uint8_t& byte = page[p][80 * y + x / 8];
        const uint8_t bit = uint8_t(0x80 >> (x % 8));
        // Clears as well as sets: colour 5 over colour 2 also removes the bit in plane 1.
        byte = colour >> p & 1 ? byte | bit : byte & ~bit;
    }
}

std::string first_difference(const Pages& got, const Pages& want) {
    if (std::memcmp(&got, &want, sizeof(Pages)) == 0) return "";
    for (int page = 0; page < 2; ++page)
        for (int p = 0; p < 4; ++p)
            for (int at = 0; at < plane_bytes; ++at)
                if (got[page][p][at] != want[page][p][at])
                    return "page " + std::to_string(page) + " plane " + std::to_string(p) + " byte " +
                           std::to_string(at);
    return "";
}
