// Depth from picture rows (brightness, alpha on the far plane) and depth maps fitted to
// another size, keeping their shape.
#include <gtest/gtest.h>

#include "picture/picture_reader.h"
#include "program_run.h"
#include "render/depth_rows.h"
#include "render/depth_source.h"
#include "render/fit_inside.h"
#include "render_support.h"

namespace {

TEST(DepthRows, BrightnessWithAlphaOnTheFarPlane) {
    struct Case {
        const char* name;
        PictureLayout layout;
        std::vector<uint8_t> row;
        std::vector<uint16_t> depth;
    } cases[] = {
        {"grey", {PictureFormat::pgm, 3, 1, 1, 1, 255}, {0, 128, 255}, {0, 128 * 257, 65535}},
        {"grey 16-bit", {PictureFormat::png, 2, 1, 1, 2, 65535}, {0x12, 0x34, 0xFF, 0xFE}, {0x1234, 0xFFFE}},
        {"grey of maxval 15", {PictureFormat::pgm, 2, 1, 1, 1, 15}, {15, 5}, {65535, 21845}},
        {"red, green, blue",
         {PictureFormat::ppm, 3, 1, 3, 1, 255},
         {255, 0, 0, 0, 255, 0, 0, 0, 255},
         {19595, 38469, 7471}},
        {"grey, half transparent", {PictureFormat::png, 2, 1, 2, 1, 255}, {200, 255, 200, 128}, {51400, 25801}},
        {"rgba 16-bit, transparent",
         {PictureFormat::png, 1, 1, 4, 2, 65535},
         {255, 255, 255, 255, 255, 255, 0, 0},
         {0}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> depth(c.layout.width);
        depth_of_row(c.layout, c.row.data(), depth.data());
        EXPECT_EQ(depth, c.depth) << c.name;
    }
}

TEST(DepthFit, ScaledToFitKeepingItsShapeAndCentred) {
    struct Case {
        int source_width, source_height, width, height;
        Fit fit;
    } cases[] = {
        {100, 50, 400, 400, {0, 100, 400, 200}}, {50, 100, 400, 400, {100, 0, 200, 400}},
        {640, 400, 640, 400, {0, 0, 640, 400}},  {1000, 10, 100, 100, {0, 49, 100, 1}},
        {3, 3, 32768, 2, {16383, 0, 2, 2}},      {1, 1, 5, 3, {1, 0, 3, 3}},
    };
    for (const Case& c : cases) {
        Fit fit = fit_inside(c.source_width, c.source_height, c.width, c.height);
        EXPECT_EQ(std::vector<int>({fit.x, fit.y, fit.width, fit.height}),
                  std::vector<int>({c.fit.x, c.fit.y, c.fit.width, c.fit.height}))
            << c.source_width << "x" << c.source_height << " into " << c.width << "x" << c.height;
    }
}

// Every depth row of a map read at another size, a band of `band` rows at a time.
std::vector<std::vector<uint16_t>> scaled_rows(const std::string& path, int width, int height, int band) {
    PictureReader reader;
    std::string error;
    EXPECT_TRUE(reader.open(path, 32768, error)) << error;
    auto source = depth_source(reader, width, height);
    std::vector<std::vector<uint16_t>> rows;
    std::vector<uint8_t> buffer(source->band_bytes(band));
    for (int y = 0; y < height; y += band) {
        int count = std::min(band, height - y);
        EXPECT_TRUE(source->read_band(y, count, buffer.data(), error)) << error;
        for (int i = 0; i < count; ++i) {
            rows.emplace_back(width);
            source->depth_row(buffer.data(), i, rows.back().data());
        }
    }
    return rows;
}

TEST(DepthFit, GrowingAndShrinkingKeepSmoothDepthSmooth) {
    std::string dir = make_temp_dir();
    // Brighter to the right and down: a plane, so any smooth scaling gives a plane back.
    write_depth_map(
        dir + "/plane.pgm", 90, 45, [](int x, int y) { return (x + 2 * y) / 180.0; }, true);
    for (auto [width, height] : {std::pair{400, 400}, std::pair{30, 60}, std::pair{91, 44}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Fit fit = fit_inside(90, 45, width, height);
        auto rows = scaled_rows(dir + "/plane.pgm", width, height, 7);
        ASSERT_EQ(int(rows.size()), height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bool inside = x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
                if (!inside) {
                    ASSERT_EQ(rows[y][x], 0) << x << ", " << y;
                    continue;
                }
                // The source dot under this one's centre, on the plane; the edges clamp.
                double sx = std::clamp((x - fit.x + 0.5) * 90.0 / fit.width - 0.5, 0.0, 89.0);
                double sy = std::clamp((y - fit.y + 0.5) * 45.0 / fit.height - 0.5, 0.0, 44.0);
                double expected = (sx + 2 * sy) / 180.0 * 65535;
                // Shrinking averages the dots covered, which on a plane is the plane at their middle.
                ASSERT_NEAR(rows[y][x], expected, 65535.0 / 180) << x << ", " << y;
            }
        }
    }
}

}  // namespace
