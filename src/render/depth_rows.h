// Depth from a picture's rows: brighter is nearer, 0 the far plane and 65535 the near one;
// a colour dot by its brightness, a transparent one composited onto the far plane.
#pragma once

#include <cstdint>

#include "picture/picture_reader.h"

// One row of `layout` (row_bytes() bytes) into layout.width depths.
void depth_of_row(const PictureLayout& layout, const uint8_t* row, uint16_t* depth);

// Brightness of 16-bit red, green and blue, weighed as television does (0.299, 0.587, 0.114).
inline uint16_t brightness16(uint32_t red, uint32_t green, uint32_t blue) {
    return static_cast<uint16_t>((299 * red + 587 * green + 114 * blue + 500) / 1000);
}
