// "Open depth PNG…": a picture the browser decoded becomes a plane set on drive A.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The plane set's name: the file's name without its folder and extension, letters, digits,
// "_" and "-" only, in capitals, at most 8 characters ("PICTURE" when nothing is left).
std::string plane_set_name(std::string_view file_name);

// `rgba`: width x height dots, red, green, blue, alpha bytes, row by row. Read as a depth map
// (brighter is nearer; alpha over black, as the companion reads PNG files) and saved as
// A:\NAME.B1 ... on a machine of its own, so the program's screens stay as they are.
// Returns what the page tells the user (UTF-8).
std::string make_plane_set_from_picture(const uint8_t* rgba, int width, int height, std::string_view file_name);
