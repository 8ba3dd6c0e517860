// A stereogram read to be revealed: a plane set (its base, or its .B1 file), or any picture
// file the picture reader knows (PNG, PBM, PGM, PPM, PAM).
#pragma once

#include <string>

#include "input_guard.h"
#include "reveal/stereo_picture.h"

// Refused by area, not by side: a long strip is as easy to reveal as a square of its dots.
constexpr int max_stereogram_side = 32768;
constexpr long long max_stereogram_dots = 16384LL * 16384;

// "" when read; else "PATH: reason", naming the file as the user wrote it.
std::string read_stereogram(const std::string& path, StereoPicture& picture);

// The files a read of `path` would read, so that no output replaces them.
void add_stereogram_input(InputFiles& inputs, const std::string& path);
