// What each of render's options for artists does to the picture: every option keeps both
// eyes' dots linked (around the seam too, for a picture that wraps), and each shows its
// own effect: textures on the surface, blocks of dots, palettes, where the pattern lies
// undistorted, masks, tiles fitted, guides below, dots that are not square.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "program_run.h"
#include "render/render_file.h"
#include "render_support.h"

namespace {

// A plate at the near plane (separation 96 where the far plane's is 120), 60 dots wide:
// narrower than a separation, so no chain crosses it twice.
double narrow_plate(int x, int) { return x >= 290 && x < 350 ? 1.0 : 0.0; }

// Two plates that leave the middle of the row and both its ends on the far plane.
double two_plates(int x, int) { return (x >= 130 && x < 190) || (x >= 410 && x < 470) ? 1.0 : 0.0; }

std::string ppm(int width, int height, const std::function<std::array<int, 3>(int x, int y)>& colour) {
    std::string bytes = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c : colour(x, y)) bytes += static_cast<char>(c);
        }
    }
    return bytes;
}

std::array<int, 3> texture_colour(int x, int y) { return {x % 256, y % 256, (x * 7 + y * 3) % 256}; }
std::array<int, 3> tile_colour(int x, int y) { return {x * 2, y * 40, (x ^ y) * 2}; }

class Options : public ::testing::Test {
protected:
    void SetUp() override {
        write_file(dir + "/texture.ppm", ppm(640, 400, texture_colour));
        write_file(dir + "/tile.ppm", ppm(120, 6, tile_colour));
        write_file(dir + "/narrow_tile.ppm", ppm(50, 6, tile_colour));
    }

    RenderSettings settings() const {
        RenderSettings s;
        s.seed = 12345;
        s.jobs = 3;
        return s;
    }

    Picture render(double (*depth)(int, int), const RenderSettings& s, const std::string& output = "out.pam") {
        write_depth_map(dir + "/depth.pgm", 640, 400, depth);
        render_or_fail(dir + "/depth.pgm", dir + "/" + output, s);
        return read_picture(dir + "/" + output);
    }

    std::string dir = make_temp_dir();
};

TEST_F(Options, BothEyesSeeTheSameDotWithEveryOption) {
    struct Case {
        const char* name;
        void (*change)(RenderSettings&, const std::string& dir);
        bool alternates;  // odd separations round their half one way on even rows, the other on odd
    } cases[] = {
        {"a texture", [](RenderSettings& s, const std::string& d) { s.texture = d + "/texture.ppm"; }, false},
        {"a texture on white",
         [](RenderSettings& s, const std::string& d) {
             s.texture = d + "/texture.ppm", s.texture_background = "#ffffff";
         },
         false},
        {"a texture on grey dots",
         [](RenderSettings& s, const std::string& d) { s.texture = d + "/texture.ppm", s.dots = DotKind::grey; },
         false},
        {"a texture on a tile, centred",
         [](RenderSettings& s, const std::string& d) {
             s.texture = d + "/texture.ppm", s.texture_background = d + "/tile.ppm", s.start = Start::centre;
         },
         false},
        {"a pattern", [](RenderSettings& s, const std::string& d) { s.pattern = d + "/tile.ppm"; }, false},
        {"a pattern from the left",
         [](RenderSettings& s, const std::string& d) { s.pattern = d + "/tile.ppm", s.start = Start::left; }, false},
        {"a pattern fitted, centred",
         [](RenderSettings& s, const std::string& d) {
             s.pattern = d + "/narrow_tile.ppm", s.pattern_fit = true, s.start = Start::centre;
         },
         false},
        {"random dots from the centre", [](RenderSettings& s, const std::string&) { s.start = Start::centre; }, true},
        {"dots of 3, a palette",
         [](RenderSettings& s, const std::string&) {
             s.dot_size = 3, s.palette = {255, 0, 0, 0, 0, 255, 250, 250, 250}, s.colours = "#ff0000,#0000ff,#fafafa";
         },
         true},
        {"dots not square, guides below",
         [](RenderSettings& s, const std::string&) {
             s.dpi_down = 192, s.dot_size = 2, s.guides = GuideKind::strip, s.guides_below = true, s.guide_size = 20;
         },
         true},
        {"a mask", [](RenderSettings& s, const std::string& d) { s.mask = d + "/mask.pgm"; }, true},
        {"tileable", [](RenderSettings& s, const std::string&) { s.tileable = true; }, true},
        {"tileable, a pattern",
         [](RenderSettings& s, const std::string& d) { s.tileable = true, s.pattern = d + "/tile.ppm"; }, false},
    };
    // The sphere shifted, so that a picture that wraps has its shape across the seam.
    for (int shift : {0, 300}) {
        for (const Case& c : cases) {
            RenderSettings s = settings();
            c.change(s, dir);
            if (shift && !s.tileable) continue;
            SCOPED_TRACE(std::string(c.name) + (shift ? ", shifted" : ""));
            auto depth = [shift](int x, int y) { return std::lround(sphere_cap((x + shift) % 640, y) * 255) / 255.0; };
            write_depth_map(dir + "/depth.pgm", 640, 400, depth);
            render_or_fail(dir + "/depth.pgm", dir + "/out.pam", s);
            Picture picture = read_picture(dir + "/out.pam");
            ASSERT_EQ(picture.width, 640);
            int checked = 0, wrong = 0, across = 0;
            for (int y = 0; y < 400; ++y) {
                for (int x = 0; x < 640; ++x) {
                    int sep = separation_of(96 * 2.5, 1.0 / 3, depth(x, y));
                    int left = x - (sep + (sep & y & c.alternates)) / 2, right = left + sep;
                    if (left < 0 || right >= 640) {
                        if (!s.tileable) continue;
                        left = (left + 640) % 640, right %= 640;
                        ++across;
                    }
                    ++checked;
                    if (!picture.same_dot(left, y, right, y) && ++wrong <= 5) {
                        ADD_FAILURE() << "point (" << x << ", " << y << "): dots " << left << " and " << right
                                      << " differ";
                    }
                }
            }
            EXPECT_EQ(wrong, 0);
            EXPECT_GT(checked, 640 * 400 / 2);
            if (s.tileable) {
                EXPECT_GT(across, 400 * 100);
            }
        }
    }
}

// Two copies side by side are one picture twice as wide that wraps: a row of the pair repeats
// the far plane's dots every 120 dots across the seam, as inside each copy.
TEST_F(Options, ATileablePictureJoinsItsCopiesSeamlessly) {
    RenderSettings s = settings();
    s.tileable = true;
    Picture picture = render([](int, int) { return 0.0; }, s);
    for (int y = 0; y < 400; ++y) {
        for (int x = 640 - 120; x < 640; ++x) ASSERT_TRUE(picture.same_dot(x, y, (x + 120) % 640, y)) << x << ", " << y;
    }
    s.tileable = false;
    Picture plain = render([](int, int) { return 0.0; }, s);
    int differ = 0;
    for (int x = 640 - 120; x < 640; ++x) differ += !plain.same_dot(x, 0, (x + 120) % 640, 0);
    EXPECT_GT(differ, 100);
}

// A plate narrower than a separation: each chain crosses it at most once, so every point of
// the plate that both eyes see shows the texture's own colour there. The far plane around it
// shows copies of the plate's colours, and the background's where no chain meets the plate.
TEST_F(Options, ATextureGivesTheSurfaceItsOwnColours) {
    RenderSettings s = settings();
    s.texture = dir + "/texture.ppm";
    s.texture_background = "#102030";
    Picture picture = render(narrow_plate, s);
    int on_plate = 0, background = 0;
    for (int y = 0; y < 400; y += 7) {
        for (int x = 300; x < 340; ++x) {  // away from the plate's edges, where points hide
            int left = x - 48;
            std::array<int, 3> want = texture_colour(x, y);
            const uint8_t* dot = picture.at(left, y);
            ASSERT_EQ((std::array<int, 3>{dot[0], dot[1], dot[2]}), want) << x << ", " << y;
            ++on_plate;
        }
        for (int x = 0; x < 640; ++x) {
            const uint8_t* dot = picture.at(x, y);
            background += dot[0] == 0x10 && dot[1] == 0x20 && dot[2] == 0x30;
        }
    }
    EXPECT_GT(on_plate, 0);
    EXPECT_GT(background, 58 * 100);

    // Grey random dots behind it are grey in the picture's RGB.
    s.texture_background = "";
    s.dots = DotKind::grey;
    picture = render(narrow_plate, s);
    int grey = 0;
    for (int x = 0; x < 640; ++x)
        grey += picture.at(x, 0)[0] == picture.at(x, 0)[1] && picture.at(x, 0)[1] == picture.at(x, 0)[2];
    EXPECT_GT(grey, 200);
}

// A tile as wide as the far plane's separation lies undistorted at the side the chains
// start from: there every dot is the tile's own at its column and row.
TEST_F(Options, ThePatternLiesUndistortedWhereItStarts) {
    struct Case {
        Start start;
        int first;  // of the 120 dots that are the tile's own
    } cases[] = {{Start::left, 0}, {Start::centre, 260}, {Start::right, 520}};
    auto undistorted = [](const Picture& picture, int first) {
        for (int y = 0; y < 400; ++y) {
            for (int x = first; x < first + 120; ++x) {
                std::array<int, 3> want = tile_colour(x % 120, y % 6);
                const uint8_t* dot = picture.at(x, y);
                if (std::array<int, 3>{dot[0], dot[1], dot[2]} != want) return false;
            }
        }
        return true;
    };
    for (const Case& c : cases) {
        RenderSettings s = settings();
        s.pattern = dir + "/tile.ppm";
        s.start = c.start;
        Picture picture = render(two_plates, s);
        SCOPED_TRACE(start_name(c.start));
        for (const Case& other : cases)
            EXPECT_EQ(undistorted(picture, other.first), other.first == c.first) << other.first;
    }
}

// On the far plane random dots repeat every 120 dots and the right-hand 120 take colours of
// their own: the mask is black there and white elsewhere. The tile's free dots, from the left,
// are the left-hand 120.
TEST_F(Options, TheMaskShowsTheDotsThatTookAColourOfTheirOwn) {
    struct Case {
        const char* name;
        bool pattern;
        Start start;
        int first;
    } cases[] = {{"random dots", false, Start::right, 520}, {"a pattern from the left", true, Start::left, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSettings s = settings();
        if (c.pattern) s.pattern = dir + "/tile.ppm";
        s.start = c.start;
        s.mask = dir + "/mask.pgm";
        s.guides = GuideKind::strip;
        render([](int, int) { return 0.0; }, s);
        Picture mask = read_picture(dir + "/mask.pgm");
        ASSERT_EQ(mask.channels, 1);
        ASSERT_EQ(mask.height, 432);
        for (int y = 0; y < 432; ++y) {
            for (int x = 0; x < 640; ++x) {
                bool own = y >= 32 && x >= c.first && x < c.first + 120;
                ASSERT_EQ(mask.at(x, y)[0], own ? 0 : 255) << x << ", " << y;
            }
        }
    }
}

// Random dots of 3 by 3 picture dots, or of 2 across and 4 down where the dots are twice as
// tall an inch; drawn from the palette and every colour of it used. The blocks line up with
// the side the chains start from, the right, so that copies of them do too.
TEST_F(Options, DotsComeInBlocksFromThePalette) {
    // The palette's picture holds its colours in any order, some more than once.
    write_file(dir + "/palette.ppm", ppm(2, 2, [](int x, int y) {
                   return x == y ? std::array<int, 3>{10, 20, 30}
                          : x    ? std::array<int, 3>{0, 200, 0}
                                 : std::array<int, 3>{255, 0, 0};
               }));
    struct Case {
        const char* name;
        double dpi_down;
        int across, down;
        bool from_picture;
    } cases[] = {
        {"square", 0, 3, 3, false}, {"twice as tall an inch", 192, 2, 4, false}, {"from a picture", 0, 1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSettings s = settings();
        s.dot_size = c.across;
        s.dpi_down = c.dpi_down;
        if (c.from_picture) {
            s.colours = dir + "/palette.ppm";
        } else {
            s.palette = {255, 0, 0, 0, 200, 0, 10, 20, 30};
            s.colours = "#ff0000,#00c800,#0a141e";
        }
        Picture picture = render([](int, int) { return 0.0; }, s);
        std::set<std::array<int, 3>> seen;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 640; ++x) {
                int last = 639 - (639 - x) / c.across * c.across;
                ASSERT_TRUE(picture.same_dot(x, y, last, y - y % c.down)) << x << ", " << y;
                seen.insert({picture.at(x, y)[0], picture.at(x, y)[1], picture.at(x, y)[2]});
            }
        }
        EXPECT_EQ(seen, (std::set<std::array<int, 3>>{{255, 0, 0}, {0, 200, 0}, {10, 20, 30}}));
    }
}

// A tile 50 wide fitted to the far separation of 120: each tile dot covers 2.4 picture dots,
// across and down.
TEST_F(Options, AFittedTileRepeatsWithTheFarPlane) {
    RenderSettings s = settings();
    s.pattern = dir + "/narrow_tile.ppm";
    s.pattern_fit = true;
    Picture picture = render([](int, int) { return 0.0; }, s);
    for (int y = 0; y < 400; y += 5) {
        for (int x = 0; x < 640; ++x) {
            std::array<int, 3> want =
                tile_colour(static_cast<int>(std::floor(x / 2.4)) % 50, static_cast<int>(y / 2.4) % 6);
            const uint8_t* dot = picture.at(x, y);
            ASSERT_EQ((std::array<int, 3>{dot[0], dot[1], dot[2]}), want) << x << ", " << y;
        }
    }
}

// Guides of 20 dots on a strip below the picture: the picture's rows come first, unchanged.
TEST_F(Options, GuidesCanGoBelowInTheirOwnSize) {
    RenderSettings s = settings();
    Picture plain = render(sphere_cap, s, "plain.pam");
    s.guides = GuideKind::strip;
    s.guides_below = true;
    s.guide_size = 20;
    Picture below = render(sphere_cap, s);
    ASSERT_EQ(below.height, 440);  // 4 radii of 10
    EXPECT_TRUE(std::equal(plain.samples.begin(), plain.samples.end(), below.samples.begin()));
    std::vector<int> black;
    for (int x = 0; x < 640; ++x) {
        if (below.at(x, 420)[0] == 0) black.push_back(x);
    }
    // Discs of radius 10 about 260 and 380.
    ASSERT_EQ(black.size(), 40u);
    EXPECT_EQ(black.front(), 250);
    EXPECT_EQ(black.back(), 389);
}

}  // namespace
