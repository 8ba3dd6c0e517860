// How a PNG picture becomes a source picture: fitting, depth levels and palette indices.
#include <gtest/gtest.h>

#include "conversions/fit_screen.h"
#include "conversions/palette_colours.h"
#include "conversions/picture_rows.h"
#include "conversions/png_to_planes.h"
#include "fresh_machine.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"
#include "tool_support.h"

namespace {

// Builds a picture from a function of the dot's place, stored row after row, so that dot (x, y) is
// at y * width + x. Colours are 0xRRGGBB.
RgbImage image_of(int width, int height, const std::function<uint32_t(int x, int y)>& rgb_at) {
    RgbImage image{width, height, std::vector<uint32_t>(std::size_t(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) image.pixels[std::size_t(y) * width + x] = rgb_at(x, y);
    }
    return image;
}

// g has to lie within 0 to 255; anything larger would run into the channel above it.
uint32_t grey(int g) { return uint32_t(g) << 16 | uint32_t(g) << 8 | uint32_t(g); }

TEST(FitToScreen, KeepsTheShapeAndCentres) {
    struct Case {
        int width, height;
        ScreenFit expected;
    };
    // The tighter side sets the scale: 1000x100 shrinks by 0.64 to 640x64, and 640x401 to 638x400.
    // A side never falls below one dot, as 100000x1 shows.
    const Case cases[] = {
        {640, 400, {0, 0, 640, 400}},   {320, 200, {0, 0, 640, 400}},   {1280, 800, {0, 0, 640, 400}},
        {100, 100, {120, 0, 400, 400}}, {1000, 100, {0, 168, 640, 64}}, {1, 400, {319, 0, 1, 400}},
        {100000, 1, {0, 199, 640, 1}},  {640, 401, {1, 0, 638, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ScreenFit fit = fit_to_screen(c.width, c.height);
        EXPECT_EQ(fit.width, c.expected.width);
        EXPECT_EQ(fit.height, c.expected.height);
        // The division drops a half, so an odd remainder leaves the wider border on the right or
        // at the bottom: a width of 1 starts at 319, with 320 dots after it.
        EXPECT_EQ(fit.x, (640 - fit.width) / 2);
        EXPECT_EQ(fit.y, (400 - fit.height) / 2);
    }
}

TEST(DepthLevels, RoundGreyTimesFifteenOver255) {
    // Since 255 / 15 is 17, the level is the grey over 17, rounded. The pairs sit on both sides of
    // a step: 8 / 17 is 0.47 and gives 0, 9 / 17 is 0.53 and gives 1.
    const std::pair<int, int> cases[] = {{0, 0},   {8, 0},    {9, 1},    {17, 1},  {127, 7},
                                         {128, 8}, {246, 14}, {247, 15}, {255, 15}};
    for (auto [g, level] : cases) EXPECT_EQ(depth_level(g), level) << "grey " << g;
    for (int level = 0; level <= 15; ++level) EXPECT_EQ(depth_level(level * 17), level);
    EXPECT_EQ(luma(grey(200)), 200);
    // The primaries weigh 0.299, 0.587 and 0.114, which makes 76.2, 149.7 and 29.1 before
    // rounding. The rounded values still add up to 255.
    EXPECT_EQ(luma(0xFF0000), 76);
    EXPECT_EQ(luma(0x00FF00), 150);
    EXPECT_EQ(luma(0x0000FF), 29);
}

TEST(PngReading, ChoosesIndicesOnlyWhenEveryColourIsAPaletteColour) {
    // Dividing the column by 40 gives sixteen upright bars, one for each palette index.
    auto palette_picture = image_of(640, 400, [](int x, int) { return normal_rgb(x / 40); });
    auto grey_picture = image_of(640, 400, [](int x, int) { return grey(x * 255 / 639); });
    // A single dot decides how the whole picture is read, so a reader that looked at only a sample
    // of the dots would fail here.
    auto one_stray_dot =
        image_of(640, 400, [](int x, int y) { return x == 5 && y == 5 ? 0x010101u : normal_rgb(x / 40); });
    struct Case {
        const char* what;
        // The table holds references, so the pictures have to be named variables that outlive it.
        const RgbImage& image;
        PngReading reading;
        bool depth;
    };
    const Case cases[] = {
        {"palette colours", palette_picture, PngReading::automatic, false},
        {"palette colours, forced depth", palette_picture, PngReading::depth, true},
        {"a grey ramp", grey_picture, PngReading::automatic, true},
        {"a grey ramp, forced indices", grey_picture, PngReading::indexed, false},
        {"one colour outside the palette", one_stray_dot, PngReading::automatic, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(screen_picture(c.image, c.reading).depth, c.depth);
    }
    ScreenPicture indexed = screen_picture(palette_picture, PngReading::automatic);
    // ASSERT stops at the first wrong column; EXPECT could print up to 640 failures.
    for (int x = 0; x < 640; ++x) ASSERT_EQ(indexed.values[100 * 640 + x], x / 40) << "column " << x;
    // Column 320 of the ramp has grey 320 * 255 / 639, which is 127 in whole numbers.
    ScreenPicture forced = screen_picture(grey_picture, PngReading::indexed);
    EXPECT_EQ(forced.values[0], 0);    // black
    EXPECT_EQ(forced.values[639], 7);  // white
    EXPECT_EQ(forced.values[320], 8);  // 127 is nearest the grey 136
}

TEST(PngReading, ScalesIndicesByTheNearestDotAndDepthByTheAreaAverage) {
    // 2x2 blocks become single dots: a 1280x800 chequer of single dots averages to mid grey.
    // (Black and white are palette colours too, so the map is read as depth on request.)
    auto fine_chequer = image_of(1280, 800, [](int x, int y) { return grey((x + y) % 2 ? 255 : 0); });
    // Each 2x2 block holds two black and two white dots, so its mean is 127.5 and its level
    // exactly 7.5, which has to round up. Taking the nearest dot instead would give 0 or 15.
    ScreenPicture depth = screen_picture(fine_chequer, PngReading::depth);
    ASSERT_TRUE(depth.depth);
    for (int i : {0, 1, 641, 256000 - 1}) EXPECT_EQ(depth.values[i], 8) << "dot " << i;  // round(7.5)

    // A 2x2 picture of four indices, square: a 400x400 block centred, quarter by quarter.
    const uint32_t corners[4] = {normal_rgb(1), normal_rgb(2), normal_rgb(4), normal_rgb(9)};
    auto tiny = image_of(2, 2, [&](int x, int y) { return corners[y * 2 + x]; });
    ScreenPicture scaled = screen_picture(tiny, PngReading::automatic);
    ASSERT_FALSE(scaled.depth);
    auto at = [&](int x, int y) { return scaled.values[y * 640 + x]; };
    EXPECT_EQ(at(119, 0), 0);  // black border
    EXPECT_EQ(at(120, 0), 1);
    EXPECT_EQ(at(319, 199), 1);
    EXPECT_EQ(at(320, 199), 2);
    EXPECT_EQ(at(120, 200), 4);
    EXPECT_EQ(at(519, 399), 9);
    EXPECT_EQ(at(520, 399), 0);

    // Depth of a small map: flat areas keep their level, the black border is level 0.
    auto small_map = image_of(100, 100, [](int, int) { return grey(255); });
    ScreenPicture small = screen_picture(small_map, PngReading::depth);
    EXPECT_EQ(small.values[200 * 640 + 119], 0);
    EXPECT_EQ(small.values[200 * 640 + 120], 15);
    EXPECT_EQ(small.values[200 * 640 + 519], 15);
}

// The area average over the whole picture at once, rows first and then columns: what the
// fitter must give a row at a time, to the last bit.
std::vector<uint8_t> whole_picture_depth(const RgbImage& image) {
    ScreenFit fit = fit_to_screen(image.width, image.height);
    // For each dot of the fitted picture this lists the source dots it covers and their weights.
    // Dividing by image.width below takes the weights of one dot to add up to the source width.
    auto across = axis_weights(image.width, fit.width);
    auto down = axis_weights(image.height, fit.height);
    std::vector<double> rows(std::size_t(image.height) * fit.width);
    for (int sy = 0; sy < image.height; ++sy) {
        for (int tx = 0; tx < fit.width; ++tx) {
            double sum = 0;
            for (const AxisWeight& w : across[tx])
                sum += double(w.weight) * luma(image.pixels[sy * image.width + w.source]);
            // The row averages stay unrounded doubles, and only the final depth_level rounds.
            // Rounding here too could move a value across the edge between two levels.
            rows[std::size_t(sy) * fit.width + tx] = sum / image.width;
        }
    }
    // Everything starts at level 0, and only the fitted area is filled in, so the border is
    // compared as well.
    std::vector<uint8_t> levels(640 * 400, 0);
    for (int ty = 0; ty < fit.height; ++ty) {
        for (int tx = 0; tx < fit.width; ++tx) {
            double sum = 0;
            for (const AxisWeight& w : down[ty]) sum += double(w.weight) * rows[std::size_t(w.source) * fit.width + tx];
            levels[(fit.y + ty) * 640 + fit.x + tx] = static_cast<uint8_t>(depth_level(sum / image.height));
        }
    }
    return levels;
}

TEST(PngReading, DepthFittedRowByRowIsTheWholePicturesAreaAverage) {
    // The sizes shrink, enlarge and barely change the picture, and some are a single dot wide or
    // high. Most do not divide evenly into the screen, so source dots are shared between
    // neighbours.
    const std::pair<int, int> sizes[] = {{641, 399}, {1000, 100}, {3, 7}, {2000, 1}, {1, 900}, {1283, 802}, {97, 61}};
    for (auto [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // The three channels follow different patterns, so a row or column taken from the wrong
        // place changes the averages.
        auto picture = image_of(width, height, [](int x, int y) {
            return uint32_t(x * 7 + y * 13) % 256 << 16 | uint32_t(x * y + 5) % 256 << 8 | uint32_t(x ^ y) % 256;
        });
        ScreenPicture depth = screen_picture(picture, PngReading::depth);
        ASSERT_TRUE(depth.depth);
        EXPECT_TRUE(depth.values == whole_picture_depth(picture));
    }
}

// 16-bit samples as libpng scales them, other full scales rounded, alpha over black.
TEST(PictureRows, SamplesBecomeEightBitColours) {
    PictureLayout grey16{PictureFormat::pgm, 1, 1, 1, 2, 65535};
    // Every possible sample is tried, and ASSERT ends the loop at the first that differs.
    for (unsigned v = 0; v <= 65535; ++v) {
        // Two-byte samples have their high byte first.
        const uint8_t sample[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
        uint32_t rgb = 0;
        rows_to_rgb(grey16, sample, 1, &rgb);
        // This rounds v * 255 / 65535 without dividing: 128 gives 65535 >> 16, which is 0, and 129
        // gives 65790 >> 16, which is 1. The largest sum, 16744320, fits easily into 32 bits.
        ASSERT_EQ(rgb, grey((v * 255 + 32895) >> 16)) << "sample " << v;
    }
    struct Case {
        const char* what;
        PictureLayout layout;
        std::vector<uint8_t> samples;
        uint32_t rgb;
    };
    // Worked through: 0x0200 is 512, and 512 * 255 / 1023 is 127.6, so 128. A sample of 200 over a
    // maxval of 15 counts as full. With alpha 128, 200, 100 and 50 become 100, 50 and 25, which is
    // 0x643219. A bit of 1 is white here, the reverse of what it means inside a PBM file.
    const Case cases[] = {
        {"grey, maxval 1023", {PictureFormat::pgm, 1, 1, 1, 2, 1023}, {0x02, 0x00}, grey(128)},
        {"grey above its maxval", {PictureFormat::pgm, 1, 1, 1, 1, 15}, {200}, grey(255)},
        {"bits", {PictureFormat::pbm, 1, 1, 1, 1, 1}, {1}, grey(255)},
        {"RGB", {PictureFormat::ppm, 1, 1, 3, 1, 255}, {0x12, 0x34, 0x56}, 0x123456},
        {"RGBA half clear", {PictureFormat::pam, 1, 1, 4, 1, 255}, {200, 100, 50, 128}, 0x643219},
        {"RGBA clear", {PictureFormat::png, 1, 1, 4, 1, 255}, {200, 100, 50, 0}, 0},
        {"grey and alpha, 16 bits", {PictureFormat::png, 1, 1, 2, 2, 65535}, {0xFF, 0xFF, 0x80, 0x00}, grey(128)},
    };
    for (const Case& c : cases) {
        uint32_t rgb = 0;
        rows_to_rgb(c.layout, c.samples.data(), 1, &rgb);
        EXPECT_EQ(rgb, c.rgb) << c.what;
    }
}

// Adds nothing to FreshMachine but a suite name of its own.
class DrawOnPage : public FreshMachine {};

TEST_F(DrawOnPage, DepthLevelsTakeTheLayerOrderAndIndicesStayAsTheyAre) {
    ScreenPicture depth{true, std::vector<uint8_t>(256000)};
    // The remainder is taken first and then divided, so every row holds the levels 0 to 15 in bars
    // of 40 dots.
    for (int i = 0; i < 256000; ++i) depth.values[i] = static_cast<uint8_t>(i % 640 / 40);
    std::array<int8_t, 16> reversed{};
    for (int level = 0; level < 16; ++level) reversed[level] = static_cast<int8_t>(15 - level);
    // The drawing goes to whichever page is active, so the page is chosen first.
    gk_set_active_page(0);
    draw_on_active_page(depth, reversed);
    // Steps of 13 put at least three probes in each bar, at differing distances from its edges.
    for (int x = 0; x < 640; x += 13) EXPECT_EQ(gk_get_pixel(x, 333), 15 - x / 40) << "column " << x;

    ScreenPicture indices = depth;
    // The values and the order table stay the same and only the flag changes, so the table has to
    // be ignored this time.
    indices.depth = false;
    draw_on_active_page(indices, reversed);
    // This draws over the first picture. 15 - n and n are never equal for a whole n, so a dot left
    // from before would show.
    for (int x = 0; x < 640; x += 13) EXPECT_EQ(gk_get_pixel(x, 7), x / 40) << "column " << x;
}

}  // namespace
