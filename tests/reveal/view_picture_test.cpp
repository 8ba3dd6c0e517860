// The picture for the eyes: black where the stereogram repeats at the far separation, bright
// where it repeats at another.
#include <gtest/gtest.h>

#include "reveal/view_picture.h"
#include "reveal_support.h"

namespace {

uint8_t dot(int x, int y) { return static_cast<uint8_t>(((x * 2654435761u) ^ (y * 40503u)) >> 7); }

StereoPicture grey_of(int width, int height, uint8_t (*value)(int x, int y, int far), int far) {
    StereoPicture grey{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height), {}, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) grey.red[static_cast<std::size_t>(y) * width + x] = value(x, y, far);
    }
    return grey;
}

TEST(ViewPicture, TheFarPlaneIsBlackAndANearerSurfaceWhite) {
    const int far = 50, near = 40;
    // A near band across rows 20..39, repeating every 40 dots; elsewhere every 50.
    auto value = [](int x, int y, int f) { return y >= 20 && y < 40 ? dot(x % near, y) : dot(x % f, y); };
    StereoPicture picture = grey_of(300, 60, value, far);
    for (Linking linking : {Linking::symmetric, Linking::copy_from_left, Linking::copy_to_right}) {
        StereoPicture view = view_picture(picture, far, linking);
        ASSERT_EQ(view.width, 300);
        ASSERT_EQ(view.height, 60);
        EXPECT_EQ(view.red[static_cast<std::size_t>(5) * 300 + 150], 0);
        EXPECT_EQ(view.red[static_cast<std::size_t>(55) * 300 + 150], 0);
        EXPECT_GT(view.red[static_cast<std::size_t>(30) * 300 + 150], 128);
    }
}

}  // namespace
