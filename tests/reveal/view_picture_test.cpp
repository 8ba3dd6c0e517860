// The picture for the eyes keeps what repeats at the far separation and mixes the rest.
#include <gtest/gtest.h>

#include "reveal/view_picture.h"
#include "reveal_support.h"

namespace {

uint32_t dot(int x, int y) { return static_cast<uint32_t>((x * 2654435761u) ^ (y * 40503u)) & 0xFFFFFF; }

// Each dot of the view shows the pair its depth point has, as the depth map does: with
// symmetric linking the picture comes out shifted by half the separation.
TEST(ViewPicture, WhatRepeatsAtTheFarSeparationStaysAsItWas) {
    const int far = 50;
    StereoPicture repeating = picture_of(300, 20, [](int x, int y) { return dot(x % far, y); });
    for (Linking linking : {Linking::symmetric, Linking::copy_from_left, Linking::copy_to_right}) {
        StereoPicture view = view_picture(repeating, far, linking);
        int shift = far - anchor_offset(far, linking);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 300; ++x) ASSERT_EQ(rgb_at(view, x, y), dot((x + shift) % far, y)) << x << "," << y;
        }
    }
}

TEST(ViewPicture, AShorterRepeatBecomesTheMeanOfTwoDots) {
    StereoPicture picture = picture_of(200, 1, [](int x, int) { return (x % 40) * 0x010101u; });
    StereoPicture view = view_picture(picture, 50, Linking::copy_to_right);
    // Dot 100 is blended with dot 150: greys 20 and 30.
    EXPECT_EQ(rgb_at(view, 100, 0), 25 * 0x010101u);
    // Past the right edge only the dot itself is there.
    EXPECT_EQ(rgb_at(view, 190, 0), rgb_at(picture, 190, 0));
}

}  // namespace
