/*
 * Draws slanted plates on a reset graphics machine and reads single pixels back to check them. The
 * tests with one plate take its top row from plate_top and derive the expected dots from it: x
 * runs from 480 to 580 in the top row and from 450 to 550 thirty rows lower. The last test draws a
 * whole LayerOrder and checks which plate shows where they overlap. Colour 7 is the outline and 0
 * the bare page.
 */
#include <gtest/gtest.h>

#include "conditions/layer_order.h"
#include "fresh_machine.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"

namespace {

struct Dot {
    int x, y, colour;
};

void expect_dots(const std::vector<Dot>& dots, const char* what) {
    for (const Dot& d : dots) {
        EXPECT_EQ(gk_get_pixel(d.x, d.y), d.colour) << what << " at (" << d.x << ", " << d.y << ")";
    }
}

using LayerPlate = FreshMachine;

TEST_F(LayerPlate, CornersOutlineAndFillOfALevelsPlate) {
    for (int level : {0, 7, 15}) {
        // Clears what the pass before drew, since the dots beside the plate must read 0.
        reset_machine();
        int y = plate_top(level);
        draw_layer_plate(450, y, 100, 30, 30, 4);
        std::string what = "level " + std::to_string(level);
        // The slanted edges move one dot left per row, so halfway down, at y + 15, they are at 465
        // and 565.
        expect_dots({{480, y, 7},
                     {580, y, 7},
                     {550, y + 30, 7},
                     {450, y + 30, 7},  // corners
                     {530, y, 7},
                     {500, y + 30, 7},
                     {465, y + 15, 7},
                     {565, y + 15, 7},  // edges
                     {515, y + 15, 4},
                     {481, y + 1, 4},
                     {549, y + 29, 4},  // inside
                     {479, y, 0},
                     {581, y, 0},
                     {449, y + 30, 0},
                     {551, y + 30, 0},  // beside
                     {530, y - 1, 0},
                     {500, y + 31, 0}},
                    what.c_str());
    }
}

TEST_F(LayerPlate, BlackPlateShowsItsWhiteOutlineOnTheBlackPage) {
    int y = plate_top(0);
    draw_layer_plate(450, y, 100, 30, 30, 0);
    expect_dots({{480, y, 7}, {550, y + 30, 7}, {530, y, 7}, {500, y + 30, 7}, {515, y + 15, 0}, {520, y + 10, 0}},
                "black plate");
}

TEST_F(LayerPlate, WhitePlateIsOneWhiteParallelogram) {
    int y = plate_top(5);
    draw_layer_plate(450, y, 100, 30, 30, 7);
    // Every row of the plate, outline included, is white from end to end and nothing beside it.
    for (int k = 0; k <= 30; ++k) {
        int left = 480 - k;
        for (int x = left; x <= left + 100; ++x) ASSERT_EQ(gk_get_pixel(x, y + k), 7) << x << ", " << y + k;
        EXPECT_EQ(gk_get_pixel(left - 1, y + k), 0) << "row " << k;
        EXPECT_EQ(gk_get_pixel(left + 101, y + k), 0) << "row " << k;
    }
}

TEST_F(LayerPlate, LeavesWhiteAndSolidLinesForLaterDrawing) {
    // Both differ from the values expected afterwards, so the test can't pass on settings the call
    // left alone.
    gk_set_color(3);
    gk_set_line_style(0x0F0F);
    draw_layer_plate(450, plate_top(2), 100, 30, 30, 12);
    EXPECT_EQ(machine().graphics.colour, 7);
    EXPECT_EQ(machine().graphics.line_style, 0xFFFF);
}

TEST_F(LayerPlate, EachLevelCoversTheUpperLeftOfTheOneBelow) {
    LayerOrder order;
    for (int level = 0; level <= max_colour_index; ++level)
        order[level] = static_cast<int8_t>(max_colour_index - level);
    draw_layer_plates(order);
    for (int level = 0; level <= max_colour_index; ++level) {
        // The corners checked at the end fit plates 16 rows apart: 80 + 15 * 16 + 30 = 350. Row
        // top + 20 is then row 4 of the plate below, while row top + 15 lies just past the last
        // row of the plate above (top + 14) and just before the first of the one below (top + 16).
        int y = plate_top(level) + 20;
        // (500, y) also lies in the plate below; (540, top + 15) in this level's alone.
        EXPECT_EQ(gk_get_pixel(500, y), order[level]) << "level " << level;
        EXPECT_EQ(gk_get_pixel(540, plate_top(level) + 15), order[level]) << "level " << level;
    }
    EXPECT_EQ(gk_get_pixel(480, 80), 7) << "top corner of level 15";
    EXPECT_EQ(gk_get_pixel(450, 350), 7) << "bottom corner of level 0";
}

}  // namespace
