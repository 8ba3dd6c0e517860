// The viewing geometry: separations from the formula, the planes that give them, lengths and fractions.
#include <gtest/gtest.h>

#include <cmath>

#include "render/geometry.h"

namespace {

// s(z) = round((1 - mu z) E / (2 - mu z)), written out again here.
int formula(double eye, double mu, double z) {
    // Adding a half before floor rounds halves up, and s is positive here.
    return static_cast<int>(std::floor((1 - mu * z) * eye / (2 - mu * z) + 0.5));
}

// At 96 dpi and 2.5 in, E is 240 dots. With mu 1/3 the far plane (z = 0) gives 240 / 2 = 120, and
// the near plane (z = 1) gives (2/3) 240 / (5/3) = 96. Four times finer, E is 960 and both
// separations grow fourfold.
TEST(Geometry, SeparationsFollowTheFormula) {
    struct Case {
        const char* name;
        Geometry geometry;
        int near, far;
    } cases[] = {
        {"96 dpi, 2.5 in, a third", viewing_geometry(96, 2.5, 1.0 / 3), 96, 120},
        {"300 dpi, 2.5 in, a third", viewing_geometry(300, 2.5, 1.0 / 3), 300, 375},
        {"72 dpi, 2.5 in, a half", viewing_geometry(72, 2.5, 0.5), 60, 90},
        {"96 dpi, 2.5 in, a third, 4 times finer", oversampled(viewing_geometry(96, 2.5, 1.0 / 3), 4), 384, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(near_separation(c.geometry), c.near);
        EXPECT_EQ(far_separation(c.geometry), c.far);
        for (int level = 0; level <= 255; ++level) {
            double z = level / 255.0;
            ASSERT_EQ(separation(c.geometry, z), formula(c.geometry.eye_dots, c.geometry.depth_of_field, z)) << level;
        }
    }
}

TEST(Geometry, PlanesGiveBackTheirSeparations) {
    const std::pair<int, int> cases[] = {{80, 120}, {2, 3}, {2, 1000}, {96, 120}, {299, 300}, {1000, 16000}};
    for (auto [near, far] : cases) {
        Geometry g = planes_geometry(near, far);
        EXPECT_EQ(near_separation(g), near) << near << "," << far;
        EXPECT_EQ(far_separation(g), far) << near << "," << far;
        // At z = 0 the formula is E / 2 whatever mu is, so the far separation alone fixes E.
        EXPECT_DOUBLE_EQ(g.eye_dots, 2.0 * far);
    }
    // Between the planes, the formula with E = 2 far and mu = 2 (far - near) / (2 far - near).
    Geometry g = planes_geometry(80, 120);
    // 2 (120 - 80) / (240 - 80) = 0.5.
    EXPECT_DOUBLE_EQ(g.depth_of_field, 0.5);
    EXPECT_EQ(separation(g, 0.5), 103);  // (1 - 0.25) 240 / 1.75 = 102.86
}

TEST(Geometry, LengthsInInchesCentimetresAndMillimetres) {
    // A bare number counts as inches; 6.35 / 2.54 and 63.5 / 25.4 both give 2.5. In 1e-1in the
    // exponent belongs to the number and the unit follows it.
    const std::pair<const char*, double> good[] = {
        {"2.5in", 2.5}, {"6.35cm", 2.5}, {"63.5mm", 2.5}, {"2.5", 2.5}, {"1e-1in", 0.1}};
    for (auto [text, inches] : good) {
        ASSERT_TRUE(length_in_inches(text).has_value()) << text;
        EXPECT_NEAR(*length_in_inches(text), inches, 1e-12) << text;
    }
    // Zero, negative and non-finite lengths are refused, as are unknown units and a space before
    // the unit.
    for (const char* bad : {"", "in", "0in", "-1cm", "2.5ft", "2.5 in", "abc", "nan", "inf"}) {
        EXPECT_FALSE(length_in_inches(bad).has_value()) << bad;
    }
}

TEST(Geometry, FractionsStrictlyBetweenZeroAndOne) {
    const std::pair<const char*, double> good[] = {{"1/3", 1.0 / 3}, {"0.25", 0.25}, {"2/3", 2.0 / 3}, {".5", 0.5}};
    for (auto [text, value] : good) {
        ASSERT_TRUE(fraction(text).has_value()) << text;
        EXPECT_DOUBLE_EQ(*fraction(text), value) << text;
    }
    // The limits apply to the quotient, so 1/1 and 3/2 fail like 1 does. The last two show that
    // the text must be one complete fraction, with nothing left over or lacking.
    for (const char* bad : {"", "0", "1", "1/1", "1/0", "3/2", "-0.5", "a/3", "1/3/4", "1/"}) {
        EXPECT_FALSE(fraction(bad).has_value()) << bad;
    }
}

}  // namespace
