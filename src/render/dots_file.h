// A picture held whole, written as render writes its rows: in the format its name's extension
// says (see file_rows.h), under a temporary name renamed into place; "-" is standard output.
#pragma once

#include <cstdint>
#include <string>

#include "render/sink.h"

// `dots` are width * height * channels bytes (1 grey, 3 RGB). False, with `error` saying
// why (without the path), when it could not be written.
bool write_dots_file(const std::string& path, int width, int height, int channels, const uint8_t* dots,
                     const PictureTexts& texts, std::string& error);
