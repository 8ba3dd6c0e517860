// The clean-up after matching: gaps filled, stray dots voted down.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "reveal/separation_map.h"

namespace {

constexpr float u = unmatched;

TEST(SeparationMap, GapsTakeTheFartherSideAndRowEndsTheNearestMatch) {
    SeparationMap map{8, 3, {u,  50, u,  u,  60, 55, u,  u,  //
                             u,  u,  u,  u,  u,  u,  u,  u,  // no match: takes the nearest row's
                             40, u,  45, 45, 45, 45, 45, 41}};
    fill_unmatched(map);
    EXPECT_EQ(map.dots, (std::vector<float>{50, 50, 60, 60, 60, 55, 55, 55,  //
                                            50, 50, 60, 60, 60, 55, 55, 55,  //
                                            40, 45, 45, 45, 45, 45, 45, 41}));
}

// Given the far plane's separation, a row's ends take the nearest match as far again as its
// surface spans, then the far plane: a shape near the side is not drawn out over the strip
// the stereogram holds nothing of, a surface that reaches the side goes on.
TEST(SeparationMap, RowEndsTakeTheFarPlaneBeyondTheNearestSurface) {
    SeparationMap map{10, 3, {u, u,  u,  50, 60, 55, 55.5f, u,  u,  u,  //
                              u, u,  u,  u,  u,  u,  u,     u,  u,  u,  // no match: takes the nearest row's
                              u, 62, 45, 45, 45, 45, 45,    45, 45, u}};
    fill_unmatched(map, 58);
    EXPECT_EQ(map.dots, (std::vector<float>{58, 58, 50, 50, 60, 55, 55.5f, 55.5f, 55.5f, 58,  //
                                            58, 58, 50, 50, 60, 55, 55.5f, 55.5f, 55.5f, 58,  //
                                            62, 62, 45, 45, 45, 45, 45,    45,    45,    45}));
}

TEST(SeparationMap, NothingMatchedStaysUnmatched) {
    SeparationMap map{3, 2, std::vector<float>(6, u)};
    fill_unmatched(map);
    EXPECT_EQ(map.dots, std::vector<float>(6, u));
}

TEST(SeparationMap, MedianOfEachThreeByThreeWithTheSidesRepeated) {
    std::mt19937 random(3);
    for (auto [width, height] : {std::pair{37, 23}, std::pair{1, 5}, std::pair{6, 1}, std::pair{2, 2}}) {
        SeparationMap map{width, height, std::vector<float>(static_cast<std::size_t>(width) * height)};
        for (float& s : map.dots) s = static_cast<float>(random() % 7) + 0.5f;
        SeparationMap before = map;
        BandWorkers workers(3);
        median_filter(map, workers);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::array<float, 9> around{};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        int xx = std::clamp(x + dx, 0, width - 1), yy = std::clamp(y + dy, 0, height - 1);
                        around[n++] = before.dots[static_cast<std::size_t>(yy) * width + xx];
                    }
                }
                std::nth_element(around.begin(), around.begin() + 4, around.end());
                ASSERT_EQ(map.dots[static_cast<std::size_t>(y) * width + x], around[4])
                    << width << "x" << height << " at " << x << "," << y;
            }
        }
    }
}

TEST(SeparationMap, HeldSeparationsLeaveOutStrayOnes) {
    SeparationMap map{1000, 1, std::vector<float>(1000, 60)};
    for (int x = 0; x < 300; ++x) map.dots[x] = 45;
    map.dots[500] = 20;  // one stray match
    map.dots[501] = u;
    SeparationRange held = separations_held(map);
    EXPECT_EQ(held.near, 45);
    EXPECT_EQ(held.far, 60);
}

}  // namespace
