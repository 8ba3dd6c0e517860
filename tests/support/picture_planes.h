// Pictures for the tests drawn from a function of the dot, as plane files hold them, and the
// stereogram the generator makes of one.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "classic/depth_settings.h"

// The palette index of the dot at (x, y) of a 640x400 picture.
using IndexPicture = int (*)(int x, int y);

// The four planes' visible bytes (.B1, .R1, .G1, .E1 order).
std::vector<std::string> planes_of(IndexPicture picture);

// The planes the generator makes of the picture under these conditions, in this process's
// own machine (reset before and the conditions after).
std::vector<std::string> generated_stereogram(IndexPicture picture, const DepthSettings& settings);

// The names in a folder, without its path.
std::set<std::string> folder_listing(const std::string& directory);
