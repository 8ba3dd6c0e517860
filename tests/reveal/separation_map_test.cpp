// The clean-up after matching: gaps filled, stray dots voted down.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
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

// Random grey dots; `repeats(x)` says which depth points' pairs at 14 dots,
// (x - 7, x + 7), are made to match.
StereoPicture dots_repeating(int width, int height, const std::function<bool(int x)>& repeats) {
    std::mt19937 random(5);
    StereoPicture picture{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height), {}, {}};
    for (uint8_t& dot : picture.red) dot = static_cast<uint8_t>(random());
    for (int y = 0; y < height; ++y) {
        for (int x = 7; x + 7 < width; ++x) {
            if (repeats(x)) picture.red[y * width + x + 7] = picture.red[y * width + x - 7];
        }
    }
    return picture;
}

// A row over a far plane (20) with a near pole (14) on 40..49, and beside it where one eye
// sees only the plane, the pole's separation matched unclearly by windows that take in its
// edge (the picture repeats at 14 everywhere). The plane's clearer matches take the blob's
// dots for that eye: the blob goes, the pole and the plane stay. Dots copied on from the left
// may be copied on again, so there a left dot proves nothing.
TEST(SeparationMap, MatchesOneEyeCannotSeeAreUnmatched) {
    struct Case {
        Linking linking;
        std::pair<int, int> blob;  // where one eye sees only the plane
        bool stays = false;
    };
    StereoPicture picture = dots_repeating(100, 1, [](int) { return true; });
    for (const Case& c : {Case{Linking::symmetric, {37, 40}}, Case{Linking::symmetric, {50, 53}},
                          Case{Linking::copy_to_right, {34, 40}}, Case{Linking::copy_from_left, {50, 56}, true}}) {
        SeparationMap map{100, 1, std::vector<float>(100, 20)};
        std::vector<float> shares(100, 0.05f);
        std::fill(map.dots.begin() + 40, map.dots.begin() + 50, 14.0f);
        for (int x = c.blob.first; x < c.blob.second; ++x) map.dots[x] = 14, shares[x] = 0.6f;
        SeparationMap expected = map;
        for (int x = c.blob.first; x < c.blob.second && !c.stays; ++x) expected.dots[x] = u;
        BandWorkers workers(2);
        unmatch_one_eyed(map, {shares, 0.5f}, picture, c.linking, 1.5f, workers);
        EXPECT_EQ(map.dots, expected.dots) << static_cast<int>(c.linking) << " " << c.blob.first;
    }
}

// An unclear match stays only where the picture repeats at its separation about the dot; a
// clear one (on 70..79) stays anyway.
TEST(SeparationMap, UnclearMatchesStayWhereTheirDotsRepeat) {
    constexpr int width = 100, height = 7;
    StereoPicture picture = dots_repeating(width, height, [](int x) { return x < 50; });
    SeparationMap map{width, height, std::vector<float>(width * height, 14)};
    std::vector<float> shares(map.dots.size(), 0.6f);
    for (int y = 0; y < height; ++y) std::fill_n(&shares[y * width + 70], 10, 0.3f);
    BandWorkers workers(2);
    unmatch_one_eyed(map, {shares, 0.5f}, picture, Linking::symmetric, 1.5f, workers);
    for (int x = 7; x < width - 7; ++x) {
        if (x == 49 || x == 50) continue;  // two of the three dots compared repeat, or one
        EXPECT_EQ(map.dots[3 * width + x], x < 50 || (x >= 70 && x < 80) ? 14 : u) << x;
    }
}

// Between two poles (14) whose gap the picture does not repeat across, the far plane beyond
// them (20) takes the gap, its unclear match (17 or 10: chance's) too; a gap that repeats at
// the poles' separation is a surface's, left to fill_unmatched.
TEST(SeparationMap, HiddenGapsBetweenOneSurfaceTakeTheFartherSurfaceBeyond) {
    constexpr int width = 120, height = 7;
    struct Case {
        bool repeats;
        float unclear;
        bool hidden;
    };
    for (Case c : {Case{false, 17, true}, Case{true, 17, false}, Case{false, 10, true}}) {
        StereoPicture picture = dots_repeating(width, height, [&](int x) { return c.repeats && x >= 56 && x < 64; });
        SeparationMap map{width, height, std::vector<float>(width * height, 20)};
        std::vector<float> shares(map.dots.size(), 0.05f);
        for (int y = 0; y < height; ++y) {
            float* row = &map.dots[y * width];
            std::fill(row + 40, row + 56, 14.0f);
            std::fill(row + 56, row + 64, u);
            row[59] = c.unclear, shares[y * width + 59] = 0.7f;
            std::fill(row + 64, row + 80, 14.0f);
        }
        SeparationMap before = map;
        BandWorkers workers(2);
        fill_hidden_between(map, {shares, 0.5f}, picture, Linking::symmetric, 1.5f, workers);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                float expected = c.hidden && x >= 56 && x < 64 ? 20 : before.dots[y * width + x];
                ASSERT_EQ(map.dots[y * width + x], expected) << c.repeats << " " << c.unclear << " at " << x;
            }
        }
    }
}

// A million dots on the far plane at 125, chance's matches among them (25 dots at every other
// separation from 8 to 200, too few for a surface) and a small surface: rods a few dots wide
// keep few coherent matches, so what counts is how far a surface stands above chance.
TEST(SeparationMap, SmallSurfacesCountInFrontWhenTheyStandAboveChance) {
    struct Case {
        const char* what;
        bool chance;
        int separation, dots;
        std::vector<int> peaks;  // the clusters', nearest first
    };
    std::vector<Case> cases = {
        {"well above chance", true, 100, 400, {100, 125}},
        {"less than five times chance's", true, 100, 90, {125}},
        {"behind the far plane", true, 140, 600, {125}},
        {"at twice the far separation", true, 250, 600, {125}},
        {"without chance, over the least share", false, 100, 150, {100, 125}},
        {"without chance, under the least share", false, 100, 80, {125}},
    };
    for (const Case& c : cases) {
        SeparationMap map{1000, 1000, std::vector<float>(1000 * 1000, 125)};
        std::size_t at = 0;
        auto put = [&](int separation, int dots) {
            for (int i = 0; i < dots; ++i, at += 97) map.dots[at % map.dots.size()] = static_cast<float>(separation);
        };
        for (int s = 8; s <= 200 && c.chance; ++s) {
            if (s != 125) put(s, 25);
        }
        put(c.separation, c.dots);
        std::vector<int> peaks;
        for (const SeparationCluster& cluster : separation_clusters(map, 1)) peaks.push_back(cluster.peak);
        EXPECT_EQ(peaks, c.peaks) << c.what;
    }
}

// A row of the background at 100 with one gap of unmatched dots: beside a surface at 80 the
// background hides from one eye, a gap that far from any edge is a shape not found.
TEST(SeparationMap, UnexplainedGapsAreThoseNoDepthEdgeNearby) {
    struct Case {
        const char* what;
        int gap_at, gap_width;
        int surface_at;  // a run of 10 dots at 80, or none
        int unexplained;
    };
    std::vector<Case> cases = {
        {"alone in the background", 400, 8, -1, 8},
        {"beside a nearer surface", 400, 8, 410, 0},
        {"half the far separation and more from it", 400, 8, 470, 8},
        {"too narrow to count", 400, 2, -1, 0},
    };
    for (const Case& c : cases) {
        SeparationMap map{1000, 1, std::vector<float>(1000, 100)};
        std::fill_n(map.dots.begin() + c.gap_at, c.gap_width, u);
        if (c.surface_at >= 0) std::fill_n(map.dots.begin() + c.surface_at, 10, 80.0f);
        EXPECT_DOUBLE_EQ(unexplained_share(map, 100), c.unexplained / 1000.0) << c.what;
    }
}

}  // namespace
