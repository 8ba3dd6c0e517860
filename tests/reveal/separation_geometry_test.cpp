// Depth from separation is the stereogram formula run backwards.
#include <gtest/gtest.h>

#include <cmath>

#include "reveal/separation_geometry.h"

namespace {

TEST(SeparationGeometry, DepthOfSeparationUndoesSeparationOfDepth) {
    for (SeparationRange range : {SeparationRange{96, 120}, SeparationRange{100, 125}, SeparationRange{2, 40},
                                  SeparationRange{45, 60}, SeparationRange{300, 301}}) {
        EXPECT_DOUBLE_EQ(separation_of_depth(0, range), range.far);
        EXPECT_NEAR(separation_of_depth(1, range), range.near, 1e-9);
        for (int step = 0; step <= 20; ++step) {
            double depth = step / 20.0;
            EXPECT_NEAR(depth_of_separation(separation_of_depth(depth, range), range), depth, 1e-9)
                << range.near << "," << range.far << " at " << depth;
        }
    }
}

// 2.5 inches at 96 dots an inch with a depth of field of 1/3: the far plane every 120 dots,
// the near plane every 96, and halfway in depth (1 - 1/6) 240 / (2 - 1/6) = 109.09 dots.
TEST(SeparationGeometry, TheFormulaOfKnownSettings) {
    SeparationRange range{96, 120};
    EXPECT_NEAR(separation_of_depth(0.5, range), 240 * (5.0 / 6) / (11.0 / 6), 1e-9);
    EXPECT_NEAR(depth_of_separation(240 * (5.0 / 6) / (11.0 / 6), range), 0.5, 1e-9);
}

TEST(SeparationGeometry, DepthStaysWithinNearAndFar) {
    SeparationRange range{100, 125};
    EXPECT_EQ(depth_of_separation(130, range), 0);
    EXPECT_EQ(depth_of_separation(90, range), 1);
    EXPECT_EQ(depth_of_separation(110, SeparationRange{125, 125}), 0);
}

TEST(SeparationGeometry, ClassicLevelsRepeatSixtyDotsLessTheLevel) {
    struct Case {
        double separation;
        int level;
    };
    for (Case c : {Case{60, 0}, Case{45, 15}, Case{52.4, 8}, Case{52.6, 7}, Case{70, 0}, Case{30, 15}}) {
        EXPECT_EQ(classic_level_of_separation(c.separation), c.level) << c.separation;
    }
}

}  // namespace
