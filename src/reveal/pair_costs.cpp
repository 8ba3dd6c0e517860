#include "reveal/pair_costs.h"

#include <algorithm>
#include <cstddef>

namespace {

// In bytes throughout, so that the vector unit takes many dots at once.
inline uint8_t distance(uint8_t a, uint8_t b) { return a > b ? static_cast<uint8_t>(a - b) : static_cast<uint8_t>(b - a); }

}  // namespace

AnchorSpan paired_anchors(int width, int separation, int offset) {
    int first = std::clamp(offset, 0, width);
    int end = std::clamp(width - separation + offset, first, width);
    return {first, end};
}

void pair_cost_row(const StereoPicture& picture, int y, int separation, int offset, uint8_t* costs) {
    int width = picture.width;
    AnchorSpan span = paired_anchors(width, separation, offset);
    std::fill(costs, costs + span.first, static_cast<uint8_t>(pair_cost_ceiling));
    std::fill(costs + span.end, costs + width, static_cast<uint8_t>(pair_cost_ceiling));
    std::size_t left = static_cast<std::size_t>(y) * width + (span.first - offset);
    const uint8_t* red = picture.red.data() + left;
    const uint8_t* green = picture.green.data() + left;
    const uint8_t* blue = picture.blue.data() + left;
    uint8_t* out = costs + span.first;
    int count = span.end - span.first;
    for (int i = 0; i < count; ++i) {
        uint16_t difference = static_cast<uint16_t>(distance(red[i], red[i + separation]) +
                                                    distance(green[i], green[i + separation]) +
                                                    distance(blue[i], blue[i + separation]));
        out[i] = static_cast<uint8_t>(difference < pair_cost_ceiling ? difference : pair_cost_ceiling);
    }
}
