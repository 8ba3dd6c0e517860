/*
 * Prices the pairs of one row at one separation, and makes the in-between copies of a picture that
 * such pairs may reach into. Each request is cut into the anchors whose pair fits in the picture,
 * which go through a row loop, and the ends on either side, which are filled with the ceiling. An
 * empty green plane marks a grey picture, held in red alone.
 */
#include "reveal/pair_costs.h"

#include "reveal/row_loops.h"

#include <algorithm>
#include <cstddef>

AnchorSpan paired_anchors(int width, int separation, int offset) {
    // With width 10, separation 4 and offset 2 this gives [2, 8): left dots 0 to 5, right dots 4
    // to 9. A separation too wide for the picture gives an empty span, never a reversed one.
    int first = std::clamp(offset, 0, width);
    int end = std::clamp(width - separation + offset, first, width);
    return {first, end};
}

void pair_cost_row(const StereoPicture& left, const StereoPicture& right, bool between, int y, int separation,
                   int offset, AnchorSpan anchors, uint8_t* costs) {
    int width = left.width;
    // The copy's last column has no next dot to be drawn towards, so pairs reaching it are left
    // out.
    AnchorSpan span = paired_anchors(width, separation + between, offset);
    span.first = std::clamp(span.first, anchors.first, anchors.end);
    // Clamped after the start and never below it, so the two fills and the loop cover the anchors
    // exactly once even when nothing overlaps.
    span.end = std::clamp(span.end, span.first, anchors.end);
    std::fill(costs + anchors.first, costs + span.first, static_cast<uint8_t>(pair_cost_ceiling));
    std::fill(costs + span.end, costs + anchors.end, static_cast<uint8_t>(pair_cost_ceiling));
    std::size_t at = static_cast<std::size_t>(y) * width + (span.first - offset);
    const uint8_t* red = left.red.data() + at;
    if (left.green.empty()) {
        grey_cost_loop(span.end - span.first, red, right.red.data() + at + separation,
                       static_cast<uint8_t>(pair_cost_ceiling), costs + span.first);
        return;
    }
    const uint8_t* green = left.green.data() + at;
    const uint8_t* blue = left.blue.data() + at;
    const uint8_t* right_red = right.red.data() + at + separation;
    const uint8_t* right_green = right.green.data() + at + separation;
    const uint8_t* right_blue = right.blue.data() + at + separation;
    pair_cost_loop(span.end - span.first, red, green, blue, right_red, right_green, right_blue,
                   static_cast<uint8_t>(pair_cost_ceiling), costs + span.first);
}

namespace {

void part_plane(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int width, int height, int part, int n) {
    if (in.empty()) return;
    for (int y = 0; y < height; ++y) {
        std::size_t row = static_cast<std::size_t>(y) * width;
        for (int x = 0; x + 1 < width; ++x) {
            // Adding n / 2 rounds to nearest: halfway between 10 and 13 gives 24 / 2 = 12.
            out[row + x] = static_cast<uint8_t>(((n - part) * in[row + x] + part * in[row + x + 1] + n / 2) / n);
        }
        if (width > 0) out[row + width - 1] = in[row + width - 1];
    }
}

}  // namespace

StereoPicture part_dot_on(const StereoPicture& picture, int part, int n) {
    StereoPicture moved = picture;
    part_plane(picture.red, moved.red, picture.width, picture.height, part, n);
    part_plane(picture.green, moved.green, picture.width, picture.height, part, n);
    part_plane(picture.blue, moved.blue, picture.width, picture.height, part, n);
    return moved;
}
