/*
 * Averages, plane by plane, two dots one far separation apart, placed around each output dot as
 * the linking says.
 */
#include "reveal/view_picture.h"

#include <cstddef>

#include "reveal/pair_costs.h"

namespace {

void blend_plane(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int width, int height, int far,
                 int offset) {
    for (int y = 0; y < height; ++y) {
        std::size_t row = static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            // In a row 100 wide, far 60 linked symmetrically gives offset 30: dot 10 has left -20,
            // outside, and right 40, so it takes dot 40 alone.
            int left = x - offset, right = left + far;
            bool has_left = left >= 0 && left < width, has_right = right >= 0 && right < width;
            int value = in[row + x];
            if (has_left && has_right) value = (in[row + left] + in[row + right] + 1) / 2;
            else if (has_left) value = in[row + left];
            else if (has_right) value = in[row + right];
            out[row + x] = static_cast<uint8_t>(value);
        }
    }
}

}  // namespace

StereoPicture view_picture(const StereoPicture& picture, int far_separation, Linking linking) {
    // The copy sizes the planes; blending still reads the original, or dots already blended would
    // leak into later ones.
    StereoPicture view = picture;
    int offset = anchor_offset(far_separation, linking);
    blend_plane(picture.red, view.red, picture.width, picture.height, far_separation, offset);
    blend_plane(picture.green, view.green, picture.width, picture.height, far_separation, offset);
    blend_plane(picture.blue, view.blue, picture.width, picture.height, far_separation, offset);
    return view;
}
