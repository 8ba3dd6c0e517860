// A picture file read by its content (PNG, JPEG, WebP, or netpbm's PGM, PPM, PAM and PBM) a band of rows
// at a time and fitted to the screen as it comes, so that reading it takes about the same
// memory whatever its size. Only an interlaced PNG is decoded whole by the reader first.
#pragma once

#include <string>

#include "options.h"
#include "png_to_planes.h"

// "" when it was read; else the reader's reason (without the path).
std::string read_screen_picture(const std::string& host_path, PngReading reading, ScreenPicture& picture);
