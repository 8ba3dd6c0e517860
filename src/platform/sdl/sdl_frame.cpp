/*
 * Compares two frames row by row to bound what changed, and computes the scale and offsets that
 * place a frame in a window.
 */
#include "platform/sdl/sdl_frame.h"

#include <algorithm>
#include <cstring>

#include "platform/machine.h"

namespace {

bool row_differs(const uint32_t* before, const uint32_t* after) {
    return std::memcmp(before, after, screen_width * sizeof(uint32_t)) != 0;
}

}  // namespace

std::optional<FrameArea> changed_area(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after) {
    const std::size_t dots = static_cast<std::size_t>(screen_width) * screen_height;
    // A vector of any other size, an empty one included, counts as wholly changed; this also keeps
    // the row pointers below in bounds.
    if (before.size() != dots || after.size() != dots) return FrameArea{0, 0, screen_width, screen_height};
    int top = screen_height, bottom = -1, left = screen_width, right = -1;
    for (int y = 0; y < screen_height; ++y) {
        const uint32_t* b = before.data() + y * screen_width;
        const uint32_t* a = after.data() + y * screen_width;
        if (!row_differs(b, a)) continue;
        top = std::min(top, y);
        bottom = y;
        // Only columns outside the bounds found so far are looked at: with left at 100, the next
        // differing row checks 0 to 99.
        for (int x = 0; x < left; ++x)
            if (b[x] != a[x]) left = x;
        for (int x = screen_width - 1; x > right; --x)
            if (b[x] != a[x]) right = x;
    }
    if (bottom < 0) return std::nullopt;
    return FrameArea{left, top, right - left + 1, bottom - top + 1};
}

FrameLayout frame_layout(int window_width, int window_height) {
    const int scale = std::max(1, std::min(window_width / screen_width, window_height / screen_height));
    // In a window smaller than the screen the offsets go negative: 600 wide gives scale 1 and x
    // -20.
    return {scale, (window_width - screen_width * scale) / 2, (window_height - screen_height * scale) / 2};
}
