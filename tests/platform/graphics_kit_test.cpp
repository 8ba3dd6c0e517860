/*
 * Draws with the gk_ calls, then reads the active page back dot by dot or looks straight into
 * plane memory, and compares the result with a rule, a set of dots or fixed bytes. The colour,
 * line style, pen position and active page are shared state that outlives a call, so the order of
 * the calls within a test matters. The tests count on starting with blank pages, page 0 active and
 * a solid line style. Reading acts on the active page as drawing does, so a check must select its
 * page first. The video mode tests put a counting display in place to see when the screen is
 * opened and closed.
 */
#include "platform/graphics/graphics_kit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <utility>

#include "fresh_machine.h"
#include "platform/display/display.h"
#include "platform/machine.h"
#include "platform/text/text_screen.h"

namespace {

using Rule = std::function<int(int x, int y)>;

// Every dot of the active page against the colour the rule gives it; reports the first few.
void expect_page(const Rule& rule, const char* what) {
    // Every mismatch is counted but only five are printed, since a wholly wrong page would
    // otherwise give 256000 failures; the closing check still fails with the full count.
    int wrong = 0;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) {
            const int got = gk_get_pixel(x, y), want = rule(x, y);
            if (got != want && ++wrong <= 5)
                ADD_FAILURE() << what << ": dot (" << x << ", " << y << ") is " << got << ", expected " << want;
        }
    EXPECT_EQ(wrong, 0) << what;
}

// All four sides are inclusive. A box with right below left, such as 0, 0, -1, -1, holds no dot,
// so its rule asks for a blank page.
Rule box_rule(int left, int top, int right, int bottom, int colour) {
    return [=](int x, int y) { return x >= left && x <= right && y >= top && y <= bottom ? colour : 0; };
}

// Scans the screen only, so dots clipped away can't appear here. A set has no order or repeats,
// which lets a line be compared whichever way it was drawn.
std::set<std::pair<int, int>> dots_of(int colour) {
    std::set<std::pair<int, int>> dots;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (gk_get_pixel(x, y) == colour) dots.insert({x, y});
    return dots;
}

// Stands in for a real screen: it answers each open with the preset verdict and counts the calls,
// refused opens included.
struct ScriptedDisplay : Display {
    bool accept = true;
    int opened = 0, closed = 0;
    bool open_screen() override {
        ++opened;
        return accept;
    }
    void close_screen() override { ++closed; }
};

// The reference is taken before the move, because d is null afterwards. Moving the pointer leaves
// the object where it is, so the reference holds for as long as the display stays installed.
ScriptedDisplay& install_scripted_display(bool accept) {
    auto d = std::make_unique<ScriptedDisplay>();
    d->accept = accept;
    ScriptedDisplay& ref = *d;
    install_display(std::move(d));
    return ref;
}

using GraphicsKit = FreshMachine;

TEST_F(GraphicsKit, ColourIndexBitsLiveInTheirPlanes) {
    // (13, 7) is bit 0x04 of byte 80*7 + 1; its neighbours stay clear.
    const int byte = 80 * 7 + 1;
    // Each colour goes over the one before without a clear, so drawing must clear bits as well as
    // set them: going from 7 to 8 empties planes 0 to 2 and fills plane 3.
    for (int colour = 0; colour < 16; ++colour) {
        gk_set_color(colour);
        gk_rectangle(3, 13, 7, 13, 7);
        for (int plane = 0; plane < 4; ++plane) {
            const uint8_t want = (colour >> plane & 1) ? 0x04 : 0x00;
            EXPECT_EQ(gk_plane_memory(plane)[byte], want) << "colour " << colour << " plane " << plane;
        }
        EXPECT_EQ(gk_get_pixel(13, 7), colour);
    }
    // 10 is 1010 in binary, so only planes 1 and 3 hold the dot.
    gk_set_color(10);
    gk_rectangle(3, 13, 7, 13, 7);
    EXPECT_EQ(gk_plane_memory(0)[byte], 0);     // blue
    EXPECT_EQ(gk_plane_memory(1)[byte], 0x04);  // red
    EXPECT_EQ(gk_plane_memory(2)[byte], 0);     // green
    EXPECT_EQ(gk_plane_memory(3)[byte], 0x04);  // intensity
}

// Writes the planes directly, so reading is tested without trusting the drawing calls. Byte 80 *
// 399 + 79 = 31999 is the last one that shows, and its lowest bit is the rightmost dot.
TEST_F(GraphicsKit, PixelsReadFromPlaneMemory) {
    gk_plane_memory(0)[0] = 0x80;              // (0, 0) blue
    gk_plane_memory(3)[80 * 399 + 79] = 0x01;  // (639, 399) intensity
    gk_plane_memory(1)[80 * 5 + 2] = 0x10;     // (19, 5) red
    gk_plane_memory(2)[80 * 5 + 2] = 0x10;     //          and green
    EXPECT_EQ(gk_get_pixel(0, 0), 1);
    EXPECT_EQ(gk_get_pixel(639, 399), 8);
    EXPECT_EQ(gk_get_pixel(19, 5), 6);
    EXPECT_EQ(gk_get_pixel(18, 5), 0);
    // The range must be checked before the offset is worked out: 80 * (1 << 30) doesn't fit an
    // int, and (640, 0) would otherwise read the first dot of row 1.
    const std::pair<int, int> off_screen[] = {{-1, 0}, {640, 0}, {0, -1}, {0, 400}, {-100000, 5}, {5, 1 << 30}};
    for (auto [x, y] : off_screen) EXPECT_EQ(gk_get_pixel(x, y), -1) << x << ", " << y;
}

TEST_F(GraphicsKit, FilledBoxesIncludeTheirCornersInAnyOrderAndClip) {
    struct Case {
        int x1, y1, x2, y2;
        int left, top, right, bottom;  // what shows on the screen
    } cases[] = {
        {10, 20, 17, 24, 10, 20, 17, 24},
        {17, 24, 10, 20, 10, 20, 17, 24},
        {17, 20, 10, 24, 10, 20, 17, 24},
        {5, 5, 5, 5, 5, 5, 5, 5},
        {-5, -7, 3, 2, 0, 0, 3, 2},
        {630, 390, 700, 500, 630, 390, 639, 399},
        {-1000, -1000, 5000, 5000, 0, 0, 639, 399},
        {3, 100, 636, 100, 3, 100, 636, 100},
    };
    // The last case, columns 3 to 636, takes the tail of byte 0, 78 whole bytes and the head of
    // byte 79, so both partial ends and the run between them are covered.
    for (const auto& c : cases) {
        gk_clear_screen(3);
        gk_set_color(9);
        gk_rectangle(3, c.x1, c.y1, c.x2, c.y2);
        expect_page(box_rule(c.left, c.top, c.right, c.bottom, 9),
                    ("box " + std::to_string(c.x1) + "," + std::to_string(c.y1) + " " + std::to_string(c.x2) + "," +
                     std::to_string(c.y2))
                        .c_str());
    }
    // Colour 9 is still set after the clear, so a box wrongly pulled in to the screen's edge would
    // leave visible dots.
    gk_clear_screen(3);
    gk_rectangle(3, 640, 0, 700, 10);
    gk_rectangle(3, -10, -10, -1, 399);
    expect_page(box_rule(0, 0, -1, -1, 0), "boxes off the screen");
}

// Control 2 draws the outline where 3 fills. The first box is given with its corners reversed, and
// its inner dots, columns 101 to 103 of rows 101 and 102, must stay 0.
TEST_F(GraphicsKit, OutlinesDrawOnlyTheEdgesThatShow) {
    gk_set_color(5);
    gk_rectangle(2, 104, 103, 100, 100);
    expect_page(
        [](int x, int y) {
            const bool inside = x >= 100 && x <= 104 && y >= 100 && y <= 103;
            const bool edge = x == 100 || x == 104 || y == 100 || y == 103;
            return inside && edge ? 5 : 0;
        },
        "outline");

    gk_clear_screen(3);
    // Clipping must drop the hidden edges, not slide them to the border: column 0 below row 10 and
    // row 399 left of column 20 stay blank.
    gk_rectangle(2, -5, 10, 20, 500);  // only the top edge and the right side show
    expect_page([](int x, int y) { return (y == 10 && x <= 20) || (x == 20 && y >= 10) ? 5 : 0; }, "clipped outline");
}

TEST_F(GraphicsKit, TwoByTwoOutlinesAreSolidBlocks) {
    // The stereogram's blocks: gk_rectangle(2, x, y, x + 1, y + 1) covers all four dots,
    // and at column 639 the block's second column is clipped away.
    gk_set_color(12);
    gk_rectangle(2, 6, 8, 7, 9);
    gk_set_color(3);
    // Column 640 of row 398 would be byte 80 * 398 + 80, which is the first byte of row 399, so an
    // unclipped dot would show up at the left of the screen.
    gk_rectangle(2, 639, 398, 640, 399);
    gk_set_color(14);
    // Dot 7 is the lowest bit of byte 0 and dot 8 the highest bit of byte 1, so each row of this
    // block touches two bytes.
    gk_rectangle(2, 7, 0, 8, 1);  // across a byte boundary
    expect_page(
        [](int x, int y) {
            if ((x == 6 || x == 7) && (y == 8 || y == 9)) return 12;
            if (x == 639 && y >= 398) return 3;
            if ((x == 7 || x == 8) && y <= 1) return 14;
            return 0;
        },
        "blocks");
}

// Going from 15 to 6 must clear planes 0 and 3, and colour 0 must clear all four. Drawing that
// only sets bits would leave 15 everywhere.
TEST_F(GraphicsKit, DrawingOverwritesEveryPlane) {
    gk_set_color(15);
    gk_rectangle(3, 0, 0, 639, 399);
    gk_set_color(6);
    gk_rectangle(3, 3, 3, 12, 4);
    gk_set_color(0);
    gk_move_to(5, 3);
    // A line to its own starting point still draws one dot.
    gk_line_to(5, 3);
    expect_page(
        [](int x, int y) {
            if (x == 5 && y == 3) return 0;
            return x >= 3 && x <= 12 && y >= 3 && y <= 4 ? 6 : 15;
        },
        "overwrite");
}

TEST_F(GraphicsKit, LinesIncludeBothEndsWithOneDotPerStep) {
    struct Case {
        int x0, y0, x1, y1;
        std::set<std::pair<int, int>> dots;
    } cases[] = {
        {2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {6, 3, 2, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
        {4, 9, 4, 6, {{4, 6}, {4, 7}, {4, 8}, {4, 9}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {10, 10, 14, 8, {{10, 10}, {11, 10}, {12, 9}, {13, 9}, {14, 8}}},
        {20, 20, 21, 24, {{20, 20}, {20, 21}, {20, 22}, {21, 23}, {21, 24}}},
        {7, 7, 7, 7, {{7, 7}}},
        {-3, 1, 2, 1, {{0, 1}, {1, 1}, {2, 1}}},
        {637, 398, 645, 398, {{637, 398}, {638, 398}, {639, 398}}},
        {-2, -2, 1, 1, {{0, 0}, {1, 1}}},
        {-100, 50, -1, 50, {}},
    };
    // Where the true line runs halfway between two dots, the expected dot stays on the starting
    // side: from (10, 10) to (14, 8), column 11 lies at 9.5 and is drawn at 10, column 13 at 8.5
    // and is drawn at 9.
    for (const auto& c : cases) {
        gk_clear_screen(3);
        gk_set_color(11);
        gk_move_to(c.x0, c.y0);
        gk_line_to(c.x1, c.y1);
        EXPECT_EQ(dots_of(11), c.dots) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
        // The position moves to the end that was asked for, not the last dot that showed: the line
        // to (645, 398) leaves x at 645, so a following line starts from the true point.
        EXPECT_EQ(machine().graphics.position_x, c.x1);
        EXPECT_EQ(machine().graphics.position_y, c.y1);
    }
}

TEST_F(GraphicsKit, SteepAndShallowLinesHaveNoGapsOrDoubles) {
    gk_set_color(2);
    gk_move_to(600, 185);
    gk_line_to(615, 170);  // the layer marker's slanted side
    // No move comes first: this side starts at (615, 170), where the line before it ended.
    gk_line_to(615, 230);
    gk_move_to(100, 300);
    gk_line_to(400, 210);
    // The line goes 300 columns across and 90 rows up, so x is the stepping axis and every column
    // gets one dot; 0 would be a gap and 2 a double.
    for (int x = 100; x <= 400; ++x) {
        int count = 0;
        for (int y = 200; y <= 310; ++y) count += gk_get_pixel(x, y) == 2;
        EXPECT_EQ(count, 1) << "column " << x;
    }
    for (int y = 170; y <= 185; ++y) EXPECT_EQ(gk_get_pixel(600 + (185 - y), y), 2) << y;
    for (int y = 170; y <= 230; ++y) EXPECT_EQ(gk_get_pixel(615, y), 2) << y;
}

TEST_F(GraphicsKit, LineStyleRunsFromBit15AndRestartsWithEachLine) {
    gk_set_color(4);
    gk_set_line_style(0xC0A0);  // 1100 0000 1010 0000
    gk_move_to(0, 0);
    gk_line_to(19, 0);
    gk_line_to(19, 19);
    // Bits 15, 14, 7 and 5 are set, which gives steps 0, 1, 8 and 10; after 16 steps the pattern
    // repeats, which adds 16 and 17.
    const std::set<int> horizontal = {0, 1, 8, 10, 16, 17};
    const std::set<int> vertical = {0, 1, 8, 10, 16, 17};  // again from the line's own first dot
    // Column 19 is left out because both lines meet there: it is off as step 19 of the first line
    // but on as step 0 of the second.
    for (int x = 0; x < 19; ++x) EXPECT_EQ(gk_get_pixel(x, 0) == 4, horizontal.count(x) == 1) << "x " << x;
    for (int y = 0; y <= 19; ++y) EXPECT_EQ(gk_get_pixel(19, y) == 4, vertical.count(y) == 1) << "y " << y;

    // The pattern keeps its phase where a line starts off the screen.
    gk_clear_screen(3);
    // Alternate dots starting with the first, which falls on column -1, so 1, 3 and 5 show.
    // Restarting the pattern at the screen's edge would give 0, 2, 4 and 6 instead.
    gk_set_line_style(0xAAAA);
    gk_move_to(-1, 5);
    gk_line_to(6, 5);
    EXPECT_EQ(dots_of(4), (std::set<std::pair<int, int>>{{1, 5}, {3, 5}, {5, 5}}));
}

TEST_F(GraphicsKit, FilledEllipseIsSymmetricAndInsideItsBox) {
    struct Case {
        int x1, y1, x2, y2;
    } cases[] = {{284, 194, 296, 206}, {344, 206, 356, 194}, {10, 10, 19, 15}, {50, 50, 50, 58},
                 {60, 60, 69, 60},     {100, 100, 101, 101}, {0, 0, 639, 399}, {620, 380, 660, 420}};
    // The boxes include reversed corners, even and odd sizes, a single column, a single row and
    // one that runs off the bottom right, where a mirrored dot may not be on the screen.
    for (const auto& c : cases) {
        gk_clear_screen(3);
        gk_set_color(4);
        gk_ellipse(3, c.x1, c.y1, c.x2, c.y2);
        const int left = std::min(c.x1, c.x2), right = std::max(c.x1, c.x2);
        const int top = std::min(c.y1, c.y2), bottom = std::max(c.y1, c.y2);
        const auto where = ::testing::Message() << "box " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        for (const auto& [x, y] : dots_of(4)) {
            EXPECT_TRUE(x >= left && x <= right && y >= top && y <= bottom) << where << " dot " << x << "," << y;
            const int mx = left + right - x, my = top + bottom - y;
            // For the box from 620 to 660, dot 630 mirrors to 650, which can't be read back, so
            // such pairs are skipped.
            if (mx < screen_width && my < screen_height) {
                EXPECT_EQ(gk_get_pixel(mx, y), 4) << where << " mirror of " << x << "," << y;
                EXPECT_EQ(gk_get_pixel(x, my), 4) << where << " mirror of " << x << "," << y;
            }
        }
        // The rows and columns through the centre reach the box's sides.
        const int cx = (left + right) / 2, cy = (top + bottom) / 2;
        // Checks that the shape fills its box, which symmetry alone doesn't show. With an even
        // width the centre rounds down, as (10 + 19) / 2 gives 14, and the mirror check answers
        // for 15.
        if (right < screen_width && bottom < screen_height) {
            EXPECT_EQ(gk_get_pixel(left, cy), 4) << where;
            EXPECT_EQ(gk_get_pixel(right, cy), 4) << where;
            EXPECT_EQ(gk_get_pixel(cx, top), 4) << where;
            EXPECT_EQ(gk_get_pixel(cx, bottom), 4) << where;
        }
    }
}

TEST_F(GraphicsKit, AssistMarkIsARoundDiscThirteenDotsAcross) {
    gk_set_color(4);
    gk_ellipse(3, 284, 194, 296, 206);
    // The box from 284 to 296 is 13 dots wide with its centre at 290. A row of width 5 must start
    // at 290 - 5 / 2 = 288 and end at 292.
    const int widths[13] = {5, 9, 11, 11, 13, 13, 13, 13, 13, 11, 11, 9, 5};
    for (int row = 0; row < 13; ++row) {
        int count = 0, first = -1;
        for (int x = 280; x <= 300; ++x)
            if (gk_get_pixel(x, 194 + row) == 4) {
                if (first < 0) first = x;
                ++count;
            }
        EXPECT_EQ(count, widths[row]) << "row " << row;
        EXPECT_EQ(first, 290 - widths[row] / 2) << "row " << row;  // one run, centred on 290
    }
    EXPECT_EQ(gk_get_pixel(290, 193), 0);
    EXPECT_EQ(gk_get_pixel(290, 207), 0);
    EXPECT_EQ(gk_get_pixel(283, 200), 0);
    EXPECT_EQ(gk_get_pixel(297, 200), 0);
}

TEST_F(GraphicsKit, FloodFillStopsAtTheBoundaryColour) {
    // The layer editor's marker: a triangle outlined in 7 and filled from inside.
    const int b = 200;
    gk_set_color(3);
    // With 3 under the marker, the fill must replace whatever is not the boundary colour, not just
    // blank dots, and a leak past the outline shows as 9 on 3.
    gk_rectangle(3, 590, 150, 630, 250);  // a background that is not the boundary
    gk_set_color(7);
    gk_move_to(600, b);
    gk_line_to(615, b - 15);
    gk_line_to(615, b + 15);
    gk_line_to(600, b);
    // Taken before the fill, so the expected outline doesn't depend on what the fill does to it.
    const auto outline = dots_of(7);
    gk_set_color(9);
    // Column 601 has a single inside dot, (601, 200), with the outline right above and below it,
    // so the fill has to spread through an opening one dot high.
    gk_flood_fill(601, b, 7);
    for (int y = b - 20; y <= b + 20; ++y)
        for (int x = 590; x <= 630; ++x) {
            const bool on_outline = outline.count({x, y}) == 1;
            const bool inside = x > 600 && x < 615 && std::abs(y - b) < x - 600;
            const int want = on_outline ? 7 : inside ? 9 : 3;
            EXPECT_EQ(gk_get_pixel(x, y), want) << x << "," << y;
        }
}

TEST_F(GraphicsKit, FloodFillIsFourConnected) {
    // A diagonal boundary line has corner gaps that only an eight-connected fill passes.
    gk_set_color(7);
    // The line holds the dots with x + y = 100, which touch only at their corners. From (50, 49) a
    // diagonal step would reach (51, 50) on the far side, while the steps right and down both hit
    // the line.
    gk_move_to(0, 100);
    gk_line_to(100, 0);
    gk_set_color(2);
    gk_flood_fill(0, 0, 7);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 150; ++x) {
            const int want = x + y == 100 ? 7 : x + y < 100 ? 2 : 0;
            ASSERT_EQ(gk_get_pixel(x, y), want) << x << "," << y;
        }
}

TEST_F(GraphicsKit, FloodFillCoversWindingRegionsWithoutRecursion) {
    // A comb of vertical walls with alternating gaps: one long winding corridor.
    gk_set_color(7);
    // Walls stand every four columns from 10 to 626, leaving corridors three dots wide. Wall 10 is
    // open at row 0 and wall 14 at row 399, so the fill must run the full height of each corridor
    // to reach the next.
    for (int x = 10; x < 630; x += 4) {
        const bool gap_at_top = (x / 4) % 2 == 0;
        gk_rectangle(3, x, gap_at_top ? 1 : 0, x, gap_at_top ? 399 : 398);
    }
    gk_set_color(6);
    gk_flood_fill(0, 200, 7);
    expect_page(
        [](int x, int y) {
            if (x < 10 || x >= 630 || (x - 10) % 4 != 0) return 6;
            const int gap = (x / 4) % 2 == 0 ? 0 : 399;
            return y == gap ? 6 : 7;
        },
        "comb");
    // The whole screen, when nothing bounds it.
    gk_clear_screen(3);
    // Colour 6 is still set after the clear. With no 7 left on the page, the fill has to take in
    // all 256000 dots and stop at the screen's edges.
    gk_flood_fill(320, 200, 7);
    expect_page([](int, int) { return 6; }, "whole screen");
}

TEST_F(GraphicsKit, FloodFillDoesNothingOnABoundaryDotOrOffTheScreen) {
    gk_set_color(7);
    gk_rectangle(2, 10, 10, 20, 20);
    gk_set_color(5);
    gk_flood_fill(10, 15, 7);  // on the outline
    gk_flood_fill(-1, 15, 7);
    gk_flood_fill(15, 400, 7);
    EXPECT_TRUE(dots_of(5).empty());
    // The fill colour may be the boundary colour itself.
    gk_set_color(7);
    // Filled dots turn into boundary dots here, and the fill must still cover the whole inside,
    // leaving a solid box.
    gk_flood_fill(15, 15, 7);
    expect_page(box_rule(10, 10, 20, 20, 7), "filled with the boundary colour");
}

TEST_F(GraphicsKit, ExtremeCoordinatesDrawOnlyWhatShows) {
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    gk_set_color(3);
    gk_move_to(-2000000000, -2000000000);
    // The ends are 4000000000 apart on each axis, more than an int holds, so the distance needs a
    // wider type; the visible part must still lie exactly on the diagonal.
    gk_line_to(2000000000, 2000000000);
    expect_page([](int x, int y) { return x == y ? 3 : 0; }, "diagonal through the screen");

    gk_clear_screen(3);
    gk_set_line_style(0xF0F0);
    gk_move_to(lo, 7);
    gk_line_to(hi, 7);
    gk_rectangle(2, lo, lo, hi, hi);  // every edge off the screen
    // The style is four dots on and four off, and 640 is a multiple of 8, so half the row is drawn
    // whatever the phase. The outline before this adds nothing.
    EXPECT_EQ(dots_of(3).size(), 320u) << "half the dots of row 7";
    gk_ellipse(3, lo, lo, hi, hi);
    expect_page([](int, int) { return 3; }, "an ellipse far larger than the screen");
}

TEST_F(GraphicsKit, PagesAnswerWithThePreviousPage) {
    EXPECT_EQ(gk_set_active_page(1), 0);
    EXPECT_EQ(gk_set_active_page(1), 1);
    EXPECT_EQ(gk_set_visual_page(1), 0);
    EXPECT_EQ(gk_set_visual_page(0), 1);
    // A page other than 0 or 1 gets a negative answer and leaves the current page as it was, which
    // the two checks after the loop confirm.
    for (int page : {-1, 2, 85}) {
        EXPECT_LT(gk_set_active_page(page), 0) << page;
        EXPECT_LT(gk_set_visual_page(page), 0) << page;
    }
    EXPECT_EQ(machine().graphics.active_page, 1);
    EXPECT_EQ(machine().graphics.visual_page, 0);
}

TEST_F(GraphicsKit, DrawingAndReadingActOnTheActivePage) {
    gk_set_active_page(1);
    gk_set_color(13);
    gk_rectangle(3, 0, 0, 9, 9);
    gk_plane_memory(0)[80 * 50] = 0x80;  // (0, 50) blue on page 1
    EXPECT_EQ(gk_get_pixel(5, 5), 13);
    EXPECT_EQ(gk_get_pixel(0, 50), 1);
    gk_set_active_page(0);
    EXPECT_EQ(gk_get_pixel(5, 5), 0);
    EXPECT_EQ(gk_get_pixel(0, 50), 0);
    // The plane pointer follows the active page, so one fetched earlier still points into the old
    // page after a switch and must be fetched again.
    EXPECT_EQ(gk_plane_memory(0), machine().graphics.pages[0][0].data());
    EXPECT_EQ(machine().graphics.pages[1][0][80 * 50], 0x80);
}

TEST_F(GraphicsKit, ClearZeroAlsoClearsTheTextAndThreeOnlyTheGraphics) {
    // The loop ends on page 1 and leaves it active, so the clear that follows the first call acts
    // on page 1.
    auto paint = [] {
        for (int page : {0, 1}) {
            gk_set_active_page(page);
            gk_set_color(15);
            gk_rectangle(3, 0, 0, 639, 399);
        }
        set_text_code(3, 4, 'X');
        set_text_attribute(3, 4, 0x85);
    };
    paint();
    gk_clear_screen(3);  // page 1 is active
    expect_page(box_rule(0, 0, -1, -1, 0), "page 1 after clear 3");
    EXPECT_EQ(text_code(3, 4), 'X');
    EXPECT_EQ(text_attribute(3, 4), 0x85);
    gk_set_active_page(0);
    expect_page(box_rule(0, 0, 639, 399, 15), "page 0 untouched");

    // Painting again restores the text and page 1, so what clear 0 does is seen apart from the
    // earlier clear.
    paint();
    gk_set_active_page(0);
    gk_clear_screen(0);
    expect_page(box_rule(0, 0, -1, -1, 0), "page 0 after clear 0");
    EXPECT_EQ(text_code(3, 4), 0x20);
    EXPECT_EQ(text_attribute(3, 4), plain_attribute);
    gk_set_active_page(1);
    expect_page(box_rule(0, 0, 639, 399, 15), "page 1 untouched");
}

TEST_F(GraphicsKit, VideoModeOnAndOff) {
    auto& d = install_scripted_display(true);
    // Both pages start at 1, so the return to page 0 when the mode is set can be seen.
    gk_set_active_page(1);
    gk_set_visual_page(1);
    EXPECT_NE(gk_set_video_mode(85), 0);
    EXPECT_EQ(d.opened, 1);
    EXPECT_TRUE(machine().graphics.mode_set);
    EXPECT_EQ(machine().graphics.active_page, 0);
    EXPECT_EQ(machine().graphics.visual_page, 0);

    for (int page : {0, 1}) {
        gk_set_active_page(page);
        gk_set_color(9);
        gk_rectangle(3, 0, 0, 639, 399);
    }
    // The changed palette entry and the hidden cursor give mode -1 something to undo.
    gk_remap_palette(9, 0x00030201);
    machine().text.cursor_shown = false;
    EXPECT_EQ(gk_set_video_mode(-1), 1);
    EXPECT_EQ(d.closed, 1);
    EXPECT_FALSE(machine().graphics.mode_set);
    EXPECT_EQ(machine().graphics.palette, GraphicsState::standard_palette());
    EXPECT_TRUE(machine().text.cursor_shown);
    // Page 1 was active when the mode was switched off, so finding page 0 blank too shows that
    // both are cleared.
    for (int page : {0, 1}) {
        gk_set_active_page(page);
        expect_page(box_rule(0, 0, -1, -1, 0), "after mode -1");
    }
}

TEST_F(GraphicsKit, VideoModeRefusedByTheDisplay) {
    auto& d = install_scripted_display(false);
    gk_set_active_page(1);
    gk_set_visual_page(1);
    EXPECT_EQ(gk_set_video_mode(85), 0);
    EXPECT_EQ(d.opened, 1);
    EXPECT_FALSE(machine().graphics.mode_set);
    // A refused mode still puts both pages back to 0; only mode_set stays false.
    EXPECT_EQ(machine().graphics.active_page, 0);
    EXPECT_EQ(machine().graphics.visual_page, 0);
}

TEST_F(GraphicsKit, PaletteStartsStandardAndTakesNewEntries) {
    const auto& palette = machine().graphics.palette;
    // An entry holds blue in bits 16 to 23, green in bits 8 to 15 and red in the lowest byte, so
    // 0x00010203 below is blue 1, green 2, red 3.
    EXPECT_EQ(palette[0], 0x000000u);
    EXPECT_EQ(palette[1], 0x0F0000u);  // blue
    EXPECT_EQ(palette[4], 0x00000Fu);  // red
    EXPECT_EQ(palette[7], 0x0F0F0Fu);
    EXPECT_EQ(palette[8], 0x080808u);
    EXPECT_EQ(palette[10], 0x000800u);  // dark green
    EXPECT_EQ(palette[15], 0x0C0C0Cu);
    gk_remap_palette(3, 0x00010203);
    EXPECT_EQ(palette[3], 0x00010203u);
    gk_remap_palette(16, 0x000F0F0F);
    gk_remap_palette(-1, 0x000F0F0F);
    // Entries 16 and -1 don't exist, and comparing the whole table shows that neither call changed
    // another entry.
    EXPECT_EQ(palette, [] {
        auto p = GraphicsState::standard_palette();
        p[3] = 0x00010203;
        return p;
    }());
}

}  // namespace
