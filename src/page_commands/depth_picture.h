// "Open depth PNG…": a picture the browser decoded becomes a plane set on drive A.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "conversions/screen_fitter.h"

// The plane set's name: the file's name without its folder and extension, letters, digits,
// "_" and "-" only, in capitals, at most 8 characters ("PICTURE" when nothing is left).
std::string plane_set_name(std::string_view file_name);

// What the page tells the user when a picture of this size is not read; nullopt when it is.
// Asked from the file's header, before the browser decodes it.
std::optional<std::string> refusal_for_size(int width, int height, std::string_view file_name);

// A picture that comes in bands of rows, so that no more than a band of it is ever held.
struct DepthPictureIntake {
    std::string file_name;
    ScreenFitter fitter;
    std::vector<uint32_t> row;
};

DepthPictureIntake start_depth_picture(int width, int height, std::string_view file_name);
// `rows` rows of red, green, blue, alpha bytes, read as the companion reads PNG files:
// alpha over black.
void add_picture_rows(DepthPictureIntake& intake, const uint8_t* rgba, int rows);
// Read as a depth map (brighter is nearer) and saved as A:\NAME.B1 ... on a machine of its
// own, so the program's screens stay as they are. NAME is the first of NAME, NAME1, NAME2 ...
// (cut to 8 characters) that no file on drive A has, so nothing there is replaced. Returns
// what the page tells the user (UTF-8), which names the set.
std::string finish_depth_picture(DepthPictureIntake& intake);

// The same for a picture held whole: width x height dots.
std::string make_plane_set_from_picture(const uint8_t* rgba, int width, int height, std::string_view file_name);
