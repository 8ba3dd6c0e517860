/*
 * Tells from the dots alone whether a picture has the classic generator's layout, and whether its
 * two assist marks are there. The two tests do not depend on each other. Both turn away any other
 * size first, which keeps the fixed coordinates used afterwards inside the picture.
 */
#include "reveal/classic_layout.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

constexpr int screen_width = 640;
constexpr int screen_height = 400;
constexpr std::size_t palette_size = 16;

// The assist marks, drawn over the line pairs, may split a few.
constexpr int most_split_dots = screen_width * screen_height / 100;

// Compares rows 0 and 1, 2 and 3, and so on to 398 and 399, in one colour plane.
int split_dots(const std::vector<uint8_t>& plane) {
    int split = 0;
    for (int y = 0; y < screen_height; y += 2) {
        auto row = plane.begin() + static_cast<std::ptrdiff_t>(y) * screen_width;
        for (int x = 0; x < screen_width; ++x) split += row[x] != row[x + screen_width];
    }
    return split;
}

}  // namespace

bool has_classic_layout(const StereoPicture& picture) {
    if (picture.width != screen_width || picture.height != screen_height) return false;
    // The planes are added up, so a dot that differs in red, green and blue counts three times
    // towards the limit of 2560.
    if (split_dots(picture.red) + split_dots(picture.green) + split_dots(picture.blue) > most_split_dots) return false;
    std::vector<uint32_t> colours;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            uint32_t colour = rgb_at(picture, x, y);
            if (std::find(colours.begin(), colours.end(), colour) != colours.end()) continue;
            // Reached only by a colour not in the list, so the 17th ends the search.
            if (colours.size() == palette_size) return false;
            colours.push_back(colour);
        }
    }
    return true;
}

namespace {

// The middle of a disc is a square of one colour.
bool solid_middle(const StereoPicture& picture, const DotBox& box, uint32_t colour) {
    // For the left mark the middle is (290, 200), and the square runs from 287 to 293 across and
    // 197 to 203 down.
    int middle_x = (box.left + box.right) / 2, middle_y = (box.top + box.bottom) / 2;
    for (int y = middle_y - 3; y <= middle_y + 3; ++y) {
        for (int x = middle_x - 3; x <= middle_x + 3; ++x) {
            if (rgb_at(picture, x, y) != colour) return false;
        }
    }
    return true;
}

}  // namespace

bool has_assist_marks(const StereoPicture& picture) {
    if (picture.width != screen_width || picture.height != screen_height) return false;
    DotBox right = left_assist_mark;
    right.left += assist_mark_distance;
    right.right += assist_mark_distance;
    // Taken from the left mark and asked of both, so two solid discs of different colours do not
    // pass.
    uint32_t colour = rgb_at(picture, (left_assist_mark.left + left_assist_mark.right) / 2,
                             (left_assist_mark.top + left_assist_mark.bottom) / 2);
    return solid_middle(picture, left_assist_mark, colour) && solid_middle(picture, right, colour);
}
