// Linking one row: the quick hiding test agrees with the full one, hidden points tie
// nothing, a row linked in stretches is linked as a whole, and the classic links copy from
// s dots to the left.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "render/linker.h"

namespace {

// A row with its margin of far-plane dots on each side.
struct PaddedRow {
    PaddedRow(const LinkGeometry& g, std::vector<uint16_t> values)
        : margin(g.margin), storage(values.size() + 2 * margin, 0) {
        std::copy(values.begin(), values.end(), storage.begin() + margin);
    }
    const uint16_t* depth() const { return storage.data() + margin; }
    int width() const { return static_cast<int>(storage.size()) - 2 * margin; }
    int margin;
    std::vector<uint16_t> storage;
};

std::vector<uint8_t> quick_visibility(const LinkGeometry& g, const PaddedRow& row) {
    std::vector<int32_t> scratch(row.width());
    std::vector<uint8_t> seen(row.width());
    visibility(g, row.depth(), row.width(), scratch.data(), seen.data());
    return seen;
}

// Rows that mix what depth maps hold: flat stretches, slopes gentle and steep, steps up and
// down, and noise.
std::vector<uint16_t> mixed_row(std::mt19937& random, int width) {
    std::vector<uint16_t> row(width);
    std::uniform_int_distribution<int> kind(0, 4), length(1, 90), level(0, 65535), slope(-3000, 3000);
    for (int x = 0; x < width;) {
        int n = std::min(length(random), width - x), start = level(random), k = kind(random), s = slope(random);
        for (int i = 0; i < n; ++i, ++x) {
            int value = k == 0   ? start
                        : k == 1 ? start + s * i / 40
                        : k == 2 ? start + s * i
                        : k == 3 ? level(random)
                                 : start;
            row[x] = static_cast<uint16_t>(std::clamp(value, 0, 65535));
        }
    }
    return row;
}

TEST(Linker, TheQuickHidingTestAgreesWithTheFullOne) {
    const Geometry geometries[] = {viewing_geometry(96, 2.5, 1.0 / 3), planes_geometry(80, 120), planes_geometry(2, 40),
                                   planes_geometry(50, 51), oversampled(viewing_geometry(72, 2.5, 0.5), 5)};
    std::mt19937 random(7);
    for (const Geometry& geometry : geometries) {
        LinkGeometry g = link_geometry(geometry);
        for (int width : {1, 2, 37, 640, 1000}) {
            for (int trial = 0; trial < 20; ++trial) {
                PaddedRow row(g, mixed_row(random, width));
                std::vector<uint8_t> seen = quick_visibility(g, row);
                for (int x = 0; x < width; ++x) {
                    ASSERT_EQ(seen[x], visible_to_both(g, row.depth(), x))
                        << "E " << geometry.eye_dots << " width " << width << " trial " << trial << " x " << x;
                }
            }
        }
    }
}

// Rows that climb and fall by steps up to about the least hiding slope: below it a row hides
// nothing at all, at it or above some points are hidden. The ends drop to the margins' 0,
// which hides nothing either.
TEST(Linker, GentleRowsHideNothingAndSteepOnesAreTestedInFull) {
    std::mt19937 random(11);
    for (const Geometry& geometry : {viewing_geometry(96, 2.5, 1.0 / 3), planes_geometry(80, 120)}) {
        LinkGeometry g = link_geometry(geometry);
        int least = static_cast<int>(g.hide_least);
        for (int largest : {least / 2, least - 3, least - 1, least, least + 40, 3 * least}) {
            std::uniform_int_distribution<int> step(-largest, largest);
            for (int trial = 0; trial < 20; ++trial) {
                std::vector<uint16_t> values(700);
                int level = 30000;
                for (uint16_t& v : values)
                    v = static_cast<uint16_t>(level = std::clamp(level + step(random), 0, 65535));
                PaddedRow row(g, values);
                std::vector<uint8_t> seen = quick_visibility(g, row);
                int hidden = 0;
                for (int x = 0; x < 700; ++x) {
                    ASSERT_EQ(seen[x], visible_to_both(g, row.depth(), x)) << "steps up to " << largest << " x " << x;
                    hidden += !seen[x];
                }
                if (largest < least) {
                    EXPECT_EQ(hidden, 0) << "steps up to " << largest;
                }
            }
        }
        // Ramps a little steeper than the least slope: they hide points only near the near
        // plane, where the slope that hides is least.
        for (int over : {1, 20, 100, 300}) {
            std::vector<uint16_t> values(400, 40000);
            for (int x = 150; x < 400; ++x)
                values[x] = static_cast<uint16_t>(std::min(40000 + (x - 149) * (least + over), 65535));
            PaddedRow row(g, values);
            std::vector<uint8_t> seen = quick_visibility(g, row);
            int hidden = 0;
            for (int x = 0; x < 400; ++x) {
                ASSERT_EQ(seen[x], visible_to_both(g, row.depth(), x)) << "ramp of " << least + over << " x " << x;
                hidden += !seen[x];
            }
            if (over >= 100) {
                EXPECT_GT(hidden, 0) << "ramp of " << least + over;
            }
        }
    }
}

// The root of x's chain of ties.
int root(const std::vector<int32_t>& same, int x) {
    while (same[x] != x) x = same[x];
    return x;
}

// A plate at the near plane floats over the far plane: E 240, mu 1/3, so far points repeat
// every 120 dots and the plate's every 96.
TEST(Linker, APointOneEyeCannotSeeTiesNothing) {
    Geometry geometry = viewing_geometry(96, 2.5, 1.0 / 3);
    LinkGeometry g = link_geometry(geometry);
    std::vector<uint16_t> values(400, 0);
    for (int x = 200; x < 260; ++x) values[x] = 65535;
    PaddedRow row(g, values);
    std::vector<int32_t> separation(400), same(400);
    separations(g, row.depth(), 400, separation.data());
    EXPECT_EQ(separation[0], 120);
    EXPECT_EQ(separation[210], 96);
    std::vector<uint8_t> seen = quick_visibility(g, row);
    link_symmetric(separation.data(), seen.data(), {400, false, false}, same.data());

    // Far point 190: the right eye's ray to it, from dot 250, passes behind the plate.
    EXPECT_FALSE(seen[190]);
    EXPECT_NE(root(same, 130), root(same, 250));
    // Far point 270 is hidden from the left eye the same way.
    EXPECT_FALSE(seen[270]);
    EXPECT_NE(root(same, 210), root(same, 330));
    // The plate's point 202 ties 154 and 250; far point 310, seen by both eyes, ties 250 and 370.
    EXPECT_TRUE(seen[202]);
    EXPECT_TRUE(seen[310]);
    EXPECT_EQ(root(same, 154), root(same, 250));
    EXPECT_EQ(root(same, 250), root(same, 370));
    // Ties run to the right.
    for (int x = 0; x < 400; ++x) EXPECT_GE(same[x], x);
}

// Rows are linked a stretch at a time with the separations of that stretch only: any
// stretch length gives the links of the whole row.
TEST(Linker, LinkingInStretchesGivesTheWholeRowsLinks) {
    std::mt19937 random(5);
    LinkGeometry g = link_geometry(planes_geometry(80, 120));
    for (int width : {1, 300, 1000}) {
        PaddedRow row(g, mixed_row(random, width));
        std::vector<int32_t> separation(width);
        separations(g, row.depth(), width, separation.data());
        std::vector<uint8_t> seen = quick_visibility(g, row);
        for (int odd_row : {0, 1}) {
            std::vector<int32_t> whole(width), classic(width);
            link_symmetric(separation.data(), seen.data(), {width, odd_row == 1, false}, whole.data());
            link_classic(separation.data(), width, classic.data());
            for (int stretch : {1, 7, 512}) {
                std::vector<int32_t> same(width), same_classic(width);
                start_links(width, same.data());
                for (int first = 0; first < width; first += stretch) {
                    std::vector<int32_t> part(separation.begin() + first,
                                              separation.begin() + std::min(first + stretch, width));
                    int count = static_cast<int>(part.size());
                    link_symmetric_part(part.data(), seen.data(), first, count, {width, odd_row == 1, false},
                                        same.data());
                    link_classic_part(part.data(), first, count, same_classic.data());
                }
                EXPECT_EQ(same, whole) << "width " << width << " stretch " << stretch << " row " << odd_row;
                EXPECT_EQ(same_classic, classic) << "width " << width << " stretch " << stretch;
            }
        }
    }
}

// Point 100 of separation s links 100 - s/2 to 100 - s/2 + s; an odd s has its half rounded
// down, or up when asked: rows alternating lean neither way.
TEST(Linker, OddSeparationsRoundTheirHalfAsAsked) {
    struct Case {
        int separation;
        bool rounds_up;
        int left;
    } cases[] = {{120, false, 40}, {120, true, 40}, {97, false, 52}, {97, true, 51}};
    for (const Case& c : cases) {
        std::vector<int32_t> separation(200, c.separation), same(200);
        std::vector<uint8_t> seen(200, 0);
        seen[100] = 1;
        link_symmetric(separation.data(), seen.data(), {200, c.rounds_up, false}, same.data());
        for (int x = 0; x < 200; ++x) {
            EXPECT_EQ(same[x], x == c.left ? c.left + c.separation : x) << "s " << c.separation << " x " << x;
        }
    }
    EXPECT_FALSE(odd_rounds_up(1, false));
    EXPECT_TRUE(odd_rounds_up(1, true));
    EXPECT_FALSE(odd_rounds_up(2, true));
}

// A row that wraps links a point near its end across the seam, in order along the row.
TEST(Linker, AWrappingRowLinksAcrossItsEnds) {
    std::vector<int32_t> separation(100, 30), same(100);
    std::vector<uint8_t> seen(100, 0);
    seen[5] = seen[95] = 1;  // 5 - 15 = -10 is dot 90; 95 - 15 + 30 = 110 is dot 10
    link_symmetric(separation.data(), seen.data(), {100, false, true}, same.data());
    EXPECT_EQ(same[20], 90);
    EXPECT_EQ(same[10], 80);
    link_symmetric(separation.data(), seen.data(), {100, false, false}, same.data());
    EXPECT_EQ(same[20], 20);
    EXPECT_EQ(same[10], 10);
}

TEST(Linker, ClassicLinksCopyFromTheirSeparationToTheLeft) {
    std::vector<int32_t> separation = {3, 3, 3, 2, 2, 3, 4, 1};
    std::vector<int32_t> same(separation.size());
    link_classic(separation.data(), 8, same.data());
    EXPECT_EQ(same, (std::vector<int32_t>{0, 1, 2, 1, 2, 2, 2, 6}));
}

}  // namespace
