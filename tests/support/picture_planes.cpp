/*
 * Converts a picture function into four bit planes, and runs the real make_stereogram on such
 * planes to give tests its output: the source goes into page 0 and the result is read from page 1.
 */
#include "picture_planes.h"

#include <algorithm>
#include <filesystem>

#include "classic/stereogram.h"
#include "platform/machine.h"

std::vector<std::string> planes_of(IndexPicture picture) {
    std::vector<std::string> planes(4, std::string(plane_visible_bytes, '\0'));
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            for (int p = 0; p < 4; ++p) {
                // Bit p of the colour goes to plane p, leftmost dot in the top bit. Colour 5 at
                // (10, 2) sets 20h in byte 80 * 2 + 1 = 161 of planes 0 and 2.
                if (picture(x, y) >> p & 1) planes[p][80 * y + x / 8] |= static_cast<char>(0x80 >> (x % 8));
            }
        }
    }
    return planes;
}

std::vector<std::string> generated_stereogram(IndexPicture picture, const DepthSettings& settings) {
    // Clears both pages first, so nothing from an earlier picture can mix into the result;
    // whatever the caller had on the machine is lost.
    reset_machine();
    std::vector<std::string> source = planes_of(picture);
    for (int p = 0; p < 4; ++p) std::copy(source[p].begin(), source[p].end(), machine().graphics.pages[0][p].begin());
    depth_settings() = settings;
    make_stereogram();
    std::vector<std::string> planes;
    for (int p = 0; p < 4; ++p) {
        const Plane& plane = machine().graphics.pages[1][p];
        planes.emplace_back(plane.begin(), plane.begin() + plane_visible_bytes);
    }
    // The settings are shared program state, so they go back to the defaults for the next caller.
    reset_depth_settings();
    return planes;
}

std::set<std::string> folder_listing(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}
