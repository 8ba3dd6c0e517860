// The tile of --pattern, read whole (it is small) as 8-bit grey or RGB, any transparency
// composited onto black.
#pragma once

#include <string>

#include "render/colourer.h"

constexpr int pattern_max_side = 4096;

// False, with `error` saying why (without the path), when the tile cannot be used.
bool read_pattern(const std::string& path, Pattern& pattern, std::string& error);
