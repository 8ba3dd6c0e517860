// Reading and writing the pictures the companion handles, on the page selected for drawing.
// Paths are host paths; each operation returns "" when it succeeded, else the message
// "FILE: reason" naming the file as the user wrote it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "options.h"

// The largest picture side read: anything larger is refused before memory is taken for it.
constexpr int max_png_side = 8192;

// "-" stands for standard input or output.
constexpr const char* standard_stream = "-";

// How messages name an output: "-" is "standard output".
std::string shown_output(const std::string& path);

// A picture file, told by its content (PNG or netpbm). A depth map's levels are drawn in the
// palette index that `layer_palette` gives them. `note` tells of a grey picture taken as
// palette colours (black, white and two greys are both), which may have been meant as a
// depth map, or of one taken as a depth map for a few dots off the palette.
std::string load_picture_file(const std::string& path, PngReading reading, const std::array<int8_t, 16>& layer_palette,
                              std::string& note);
std::string load_plane_set(const std::string& base);
// Nothing is left half-written under the output's name when these fail. A plane set's
// folders may be named anyhow; `note` tells of a set written under a base name that has no
// Shift-JIS spelling, which the program cannot list.
std::string save_plane_set(const std::string& base, std::string& note);
std::string save_png_picture(const std::string& path, int scale);
