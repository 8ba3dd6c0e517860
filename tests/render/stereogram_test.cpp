// Whole stereograms: both eyes see the same dot at every visible point, the same bytes for
// any number of jobs, crossed eyes see the depth inverted, and patterns, guides, density
// and oversampling do what they say.
#include <gtest/gtest.h>

#include <cmath>

#include "picture/picture_reader.h"
#include "program_run.h"
#include "render/render_file.h"
#include "render_support.h"

namespace {

// Reaches exactly 1 at the last column of a picture 640 dots wide.
double ramp(int x, int) { return x / 639.0; }

class Stereogram : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one calls for its own directory.
    std::string dir = make_temp_dir();

    // The fixed seed makes renders repeatable, which the comparisons of bytes and samples between
    // two renders rely on.
    RenderSettings settings() const {
        RenderSettings s;
        s.seed = 12345;
        s.jobs = 3;
        return s;
    }
};

TEST_F(Stereogram, BothEyesSeeTheSameDotAtEveryPointOfASmoothSurface) {
    struct Case {
        const char* name;
        double (*depth)(int, int);
        bool sixteen;
        double dpi, eye_inches, mu;
    } cases[] = {
        {"sphere, 8 bits", sphere_cap, false, 96, 2.5, 1.0 / 3},
        {"sphere, 16 bits, 75 dpi, a half", sphere_cap, true, 75, 2.5, 0.5},
        {"ramp", ramp, false, 96, 2.5, 1.0 / 3},
        {"ramp, 16 bits, 72 dpi, 6 cm, 0.4", ramp, true, 72, 6 / 2.54, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_depth_map(dir + "/depth.pgm", 640, 400, c.depth, c.sixteen);
        RenderSettings s = settings();
        s.dpi = c.dpi;
        s.eye_inches = c.eye_inches;
        s.depth_of_field = c.mu;
        render_or_fail(dir + "/depth.pgm", dir + "/out.pam", s);
        Picture picture = read_picture(dir + "/out.pam");
        ASSERT_EQ(picture.width, 640);
        ASSERT_EQ(picture.height, 400);
        ASSERT_EQ(picture.channels, 3);
        // The eye distance in dots: 96 dpi times 2.5 inches is 240. The scale is the file's
        // highest level.
        double eye = c.dpi * c.eye_inches, scale = c.sixteen ? 65535.0 : 255.0;
        int checked = 0, wrong = 0;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 640; ++x) {
                // Depth is rounded to the level the file can hold, as write_depth_map does; the
                // exact depth could round to another separation near a boundary.
                double z = std::lround(c.depth(x, y) * scale) / scale;
                int s = separation_of(eye, c.mu, z);
                // The point lies midway between its two dots. An odd separation cannot be halved
                // evenly, so the spare dot goes to the left on odd rows and to the right on even
                // ones: for x = 320 and s = 113, row 0 pairs dots 264 and 377, row 1 pairs 263 and
                // 376.
                int left = x - (s + (s & y & 1)) / 2, right = left + s;
                // Near the sides one of the two dots falls off the picture, and there is nothing
                // to compare.
                if (left < 0 || right >= 640) continue;
                ++checked;
                // Each differing pair is counted, but only the first five are reported, so a
                // broken render does not flood the log.
                if (!picture.same_dot(left, y, right, y) && ++wrong <= 5) {
                    ADD_FAILURE() << "point (" << x << ", " << y << "): dots " << left << " and " << right << " differ";
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        // Guards against passing because nearly all points were skipped: over half of the 256000
        // must have been compared.
        EXPECT_GT(checked, 640 * 400 / 2);
    }
}

TEST_F(Stereogram, AnyNumberOfJobsMakesTheSameBytes) {
    // Doubling the coordinates fits the 640 by 400 cap into a map of half the size.
    write_depth_map(dir + "/depth.pgm", 320, 200, [](int x, int y) { return sphere_cap(2 * x, 2 * y); });
    Picture tile;
    write_depth_map(dir + "/tile.pgm", 50, 30, [](int x, int y) { return ((x * 7) ^ (y * 3)) % 256 / 255.0; });
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture the test's directory; the
        // pattern case gives a bare file name that the loop completes.
        void (*change)(RenderSettings&);
        const char* output;
    } cases[] = {
        {"colour", [](RenderSettings&) {}, "/out.png"},
        {"bw, density 0.3, guides",
         [](RenderSettings& s) { s.dots = DotKind::bw, s.density = 0.3, s.guides = GuideKind::strip; }, "/out.png"},
        {"grey, crossed, guides inside",
         [](RenderSettings& s) { s.dots = DotKind::grey, s.cross = true, s.guides = GuideKind::inside; }, "/out.pgm"},
        {"oversampled 3 times", [](RenderSettings& s) { s.oversample = 3; }, "/out.pam"},
        {"a pattern, scaled", [](RenderSettings& s) { s.pattern = "tile.pgm", s.pattern_scale = 1.5; }, "/out.png"},
        {"classic", [](RenderSettings& s) { s.classic = true; }, "/out.ppm"},
        {"scaled to 500x170", [](RenderSettings& s) { s.width = 500, s.height = 170; }, "/out.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string first;
        // The run with one job comes first and sets the bytes that the runs with 2 and 7 must
        // equal.
        for (int jobs : {1, 2, 7}) {
            RenderSettings s = settings();
            c.change(s);
            if (!s.pattern.empty()) s.pattern = dir + "/" + s.pattern;
            s.jobs = jobs;
            render_or_fail(dir + "/depth.pgm", dir + c.output, s);
            std::string bytes = read_file(dir + c.output);
            if (jobs == 1) first = bytes;
            else EXPECT_TRUE(bytes == first) << jobs << " jobs";
        }
        RenderSettings reseeded = settings();
        c.change(reseeded);
        // Only cases that draw their dots from the seed go on to the check that another seed
        // changes the file.
        if (!reseeded.pattern.empty()) continue;
        reseeded.pattern = "";
        reseeded.seed = 54321;
        render_or_fail(dir + "/depth.pgm", dir + c.output, reseeded);
        EXPECT_FALSE(read_file(dir + c.output) == first) << "another seed";
    }
}

TEST_F(Stereogram, CrossedEyesSeeTheDepthInverted) {
    write_depth_map(dir + "/depth.pgm", 640, 400, sphere_cap);
    // The cap is rounded to its stored level before it is inverted, so the two maps are exact
    // complements: level 100 in one is 155 in the other. Inverting the unrounded depth could round
    // a half differently and shift a separation.
    write_depth_map(dir + "/inverted.pgm", 640, 400,
                    [](int x, int y) { return 1 - std::lround(sphere_cap(x, y) * 255) / 255.0; });
    for (bool classic : {false, true}) {
        RenderSettings crossed = settings();
        crossed.cross = true;
        crossed.classic = classic;
        render_or_fail(dir + "/depth.pgm", dir + "/crossed.pam", crossed);
        RenderSettings plain = settings();
        plain.classic = classic;
        render_or_fail(dir + "/inverted.pgm", dir + "/inverted.pam", plain);
        // Samples are compared rather than file bytes, so only the dots count and not any text
        // stored with them.
        EXPECT_TRUE(read_picture(dir + "/crossed.pam").samples == read_picture(dir + "/inverted.pam").samples)
            << (classic ? "classic" : "symmetric");
    }
}

TEST_F(Stereogram, APatternRepeatsItsColumnsAcrossTheFarPlane) {
    // On the far plane dots repeat every 120 dots; a tile of 60 columns twice as wide fits that.
    std::string tile = "P6\n60 5\n255\n";
    for (int y = 0; y < 5; ++y) {
        // Red tells the tile's column and green its row, so a dot taken from the wrong place shows
        // up. The largest values, 59 * 4 = 236 and 4 * 50 = 200, still fit a byte.
        for (int x = 0; x < 60; ++x) tile += {char(x * 4), char(y * 50), char(x ^ y)};
    }
    write_file(dir + "/tile.ppm", tile);
    write_depth_map(dir + "/flat.pgm", 400, 50, [](int, int) { return 0.0; });
    RenderSettings s = settings();
    s.pattern = dir + "/tile.ppm";
    s.pattern_scale = 2;
    render_or_fail(dir + "/flat.pgm", dir + "/out.pam", s);
    Picture picture = read_picture(dir + "/out.pam");
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 400; ++x) {
            // At scale 2 each tile dot covers two by two picture dots, and the tile starts again
            // every 120 columns and 10 rows: x = 125 gives column 62 % 60 = 2, so red must be 8.
            int u = x / 2 % 60, v = y / 2 % 5;
            const uint8_t* dot = picture.at(x, y);
            ASSERT_EQ(dot[0], u * 4) << x << ", " << y;
            ASSERT_EQ(dot[1], v * 50) << x << ", " << y;
            ASSERT_EQ(dot[2], u ^ v) << x << ", " << y;
        }
    }
}

// The black runs of picture row y, as their middles.
std::vector<double> black_middles(const Picture& picture, int y) {
    std::vector<double> middles;
    for (int x = 0; x < picture.width; ++x) {
        // Only the first channel is looked at, so a coloured dot with no red would count as black
        // too.
        if (picture.at(x, y)[0] != 0) continue;
        int first = x;
        while (x + 1 < picture.width && picture.at(x + 1, y)[0] == 0) ++x;
        // The inner loop leaves x on the run's last dot, so the outer loop goes on after the run.
        // A run of even length has its middle between two dots: 252..267 gives 259.5.
        middles.push_back((first + x) / 2.0);
    }
    return middles;
}

TEST_F(Stereogram, GuidesAreTwoMarksAFarSeparationApart) {
    write_depth_map(dir + "/depth.pgm", 640, 400, sphere_cap);
    RenderSettings s = settings();
    s.guides = GuideKind::strip;
    render_or_fail(dir + "/depth.pgm", dir + "/strip.pam", s);
    Picture strip = read_picture(dir + "/strip.pam");
    // Far separation 120: marks 8 dots in radius, on a strip of 32 rows.
    ASSERT_EQ(strip.height, 432);
    // Marks of radius 8 about row 16 stay clear of the strip's first and last rows.
    for (int y : {0, 31}) EXPECT_TRUE(black_middles(strip, y).empty()) << y;
    // Centred on the picture's middle (dot 320's left edge), so the dots 252..267 and 372..387.
    EXPECT_EQ(black_middles(strip, 16), (std::vector<double>{259.5, 379.5}));

    s.guides = GuideKind::inside;
    render_or_fail(dir + "/depth.pgm", dir + "/inside.pam", s);
    Picture inside = read_picture(dir + "/inside.pam");
    ASSERT_EQ(inside.height, 400);
    // The same two middles as on the strip, 120 dots apart. Eight dots further right, 268 is the
    // first dot past the black run 252..267.
    for (int x : {260, 380}) {
        EXPECT_EQ(inside.at(x, 16)[0], 0) << x;
        EXPECT_EQ(inside.at(x + 8, 16)[0], 255) << "the white ring at " << x + 8;
    }
}

TEST_F(Stereogram, BlackAndWhiteDotsHaveTheirDensity) {
    write_depth_map(dir + "/depth.pgm", 640, 400, ramp);
    for (double density : {0.2, 0.5, 0.85}) {
        RenderSettings s = settings();
        s.dots = DotKind::bw;
        s.density = density;
        render_or_fail(dir + "/depth.pgm", dir + "/out.pam", s);
        Picture picture = read_picture(dir + "/out.pam");
        ASSERT_EQ(picture.channels, 1);
        int black = 0;
        // With one channel a sample is a dot, so the share of zeros is the density itself.
        for (uint8_t v : picture.samples) {
            ASSERT_TRUE(v == 0 || v == 255);
            black += v == 0;
        }
        // Dots are random, so the density is only met closely: 0.02 of 640 by 400 dots is 5120.
        EXPECT_NEAR(black / double(picture.samples.size()), density, 0.02) << density;
    }
}

// Depth 0.3 repeats every s = 113.6 dots: 114 on the picture's grid, 455 on one 4 times finer.
TEST_F(Stereogram, OversamplingRepeatsBetweenWholeDots) {
    write_depth_map(dir + "/depth.pgm", 640, 100, [](int x, int) { return x < 320 ? 0.0 : 77 / 255.0; });
    // Counts the dots in columns from..to that differ from the one `distance` to their right; both
    // dots of a pair lie inside the columns.
    auto differing = [&](const Picture& picture, int from, int to, int distance) {
        int count = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = from; x + distance < to; ++x) count += !picture.same_dot(x, y, x + distance, y);
        }
        return count;
    };
    RenderSettings s = settings();
    render_or_fail(dir + "/depth.pgm", dir + "/whole.pam", s);
    Picture whole = read_picture(dir + "/whole.pam");
    // The ranges keep away from the depth step at column 320, where dots are linked across two
    // separations and neither repeat holds.
    EXPECT_EQ(differing(whole, 0, 260, 120), 0);
    EXPECT_EQ(differing(whole, 400, 640, 114), 0);

    s.oversample = 4;
    render_or_fail(dir + "/depth.pgm", dir + "/fine.pam", s);
    Picture fine = read_picture(dir + "/fine.pam");
    EXPECT_EQ(differing(fine, 0, 260, 120), 0);  // 480 fine dots: whole dots still
    // 455 fine dots are 113.75 whole ones, so no whole-dot shift fits. Of the 126 * 100 pairs
    // compared, more than 10000 must differ.
    EXPECT_GT(differing(fine, 400, 640, 114), 100 * 100);
}

TEST_F(Stereogram, TheOptionsAndTheSeedAreKeptInTheFile) {
    write_depth_map(dir + "/depth.pgm", 300, 100, ramp);
    RenderSettings s = settings();
    // Separations are given in dots here, and the stored comment lists the near one first: 60,90.
    s.far = 90;
    s.near = 60;
    s.dots = DotKind::bw;
    s.density = 0.25;
    s.seed = 987654321;
    render_or_fail(dir + "/depth.pgm", dir + "/out.png", s);
    std::string png = read_file(dir + "/out.png");
    std::string comment = "render --separation 60,90 --oversample 1 --dots bw --density 0.25 --seed 987654321";
    // PNG text chunks part the keyword from its text with a zero byte. It is appended as a char
    // because a string literal would end there.
    EXPECT_NE(png.find(std::string("tEXtSoftware") + '\0' + "dotweave-convert test"), std::string::npos);
    EXPECT_NE(png.find(std::string("tEXtComment") + '\0' + comment), std::string::npos);
    // Black and white without oversampling: one bit a dot.
    EXPECT_EQ(png[24], 1);
    EXPECT_EQ(png[25], 0);
    render_or_fail(dir + "/depth.pgm", dir + "/out.pam", s);
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // file's opening lines.
    EXPECT_EQ(read_file(dir + "/out.pam").rfind("P7\n# dotweave-convert test\n# " + comment + "\nWIDTH 300\n", 0), 0u);
}

}  // namespace
