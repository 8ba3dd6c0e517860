// A picture reader's rows as the 8-bit colours the companion fits to the screen (0xRRGGBB):
// greys to three equal channels, alpha over black, 16-bit samples to 8 bits as libpng scales
// them, other full scales (netpbm's maxval) rounded to 255.
#pragma once

#include <cstdint>

#include "picture/picture_reader.h"

void rows_to_rgb(const PictureLayout& layout, const uint8_t* rows, int count, uint32_t* rgb);
