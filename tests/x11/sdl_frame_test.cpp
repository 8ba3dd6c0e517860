// The window's redrawing: which rectangle changed, and where the screen sits in a window.
#include "platform/sdl/sdl_frame.h"

#include <gtest/gtest.h>

#include "platform/machine.h"

namespace {

std::vector<uint32_t> black_frame() { return std::vector<uint32_t>(screen_width * screen_height, 0); }

void set_dot(std::vector<uint32_t>& frame, int x, int y) { frame[y * screen_width + x] = 0xFFFFFF; }

TEST(SdlFrame, SameFramesChangeNothing) { EXPECT_EQ(changed_area(black_frame(), black_frame()), std::nullopt); }

TEST(SdlFrame, TheChangedAreaHoldsEveryChangedDotAndNoMore) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> dots;
        FrameArea expected;
    };
    const Case cases[] = {
        {"one dot", {{10, 20}}, {10, 20, 1, 1}},
        {"the first dot", {{0, 0}}, {0, 0, 1, 1}},
        {"the last dot", {{639, 399}}, {639, 399, 1, 1}},
        {"a cursor bar's corners", {{80, 46}, {87, 47}}, {80, 46, 8, 2}},
        // The leftmost change is on a later row than the rightmost.
        {"left and right on different rows", {{500, 3}, {7, 9}, {300, 6}}, {7, 3, 494, 7}},
        {"opposite corners", {{639, 0}, {0, 399}}, {0, 0, 640, 400}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> after = black_frame();
        for (auto [x, y] : c.dots) set_dot(after, x, y);
        EXPECT_EQ(changed_area(black_frame(), after), c.expected) << c.name;
    }
}

TEST(SdlFrame, NothingShownYetIsTheWholeScreen) {
    EXPECT_EQ(changed_area({}, black_frame()), (FrameArea{0, 0, screen_width, screen_height}));
}

TEST(SdlFrame, TheLargestWholeFactorThatFitsCentred) {
    struct Case {
        int width, height;
        FrameLayout expected;
    };
    const Case cases[] = {
        {640, 400, {1, 0, 0}},
        {1280, 800, {2, 0, 0}},
        // A full screen of 1920x1080: twice, with black bands on all four sides.
        {1920, 1080, {2, 320, 140}},
        {1920, 1200, {3, 0, 0}},
        {1366, 768, {1, 363, 184}},
        {2560, 1440, {3, 320, 120}},
        // Too small a window still shows the screen at its own size, cut.
        {600, 300, {1, -20, -50}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame_layout(c.width, c.height), c.expected) << c.width << "x" << c.height;
    }
}

}  // namespace
