/*
 * Drives edit_layer_order with scripted keys and checks the order it stores and the plates and
 * marker it draws. watch_keys has to come first, since the editor takes its keys from the display
 * installed there. The look function runs inside the editor's own wait, so a test can read pixels,
 * text and bells between two keys, while anything read after the call is the final state. Expected
 * orders are the default with a few levels replaced, so a stray change elsewhere fails too.
 */
#include <gtest/gtest.h>

#include "conditions/layer_order.h"
#include "fresh_machine.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"
#include "screen_cells.h"
#include "screen_watch.h"

namespace {

using test_keys::enter;
using test_keys::esc;

constexpr uint8_t editor_highlight = 133;

// The levels beside whose plate a marker stands.
std::vector<int> marker_levels() {
    std::vector<int> levels;
    for (int level = 0; level <= max_colour_index; ++level) {
        // Six columns in from its point at x 600 the triangle reaches only about 6 rows up and
        // down, so a marker at the next level, 16 rows off, is not counted here.
        if (gk_get_pixel(606, plate_top(level)) == 7) levels.push_back(level);
    }
    return levels;
}

LayerOrder default_order() { return DepthSettings{}.layer_palette; }

LayerOrder order_of(std::initializer_list<std::pair<int, int>> changes) {
    LayerOrder order = default_order();
    for (auto [level, colour] : changes) order[level] = static_cast<int8_t>(colour);
    return order;
}

// The colour a level's plate shows where no other plate lies.
int plate_colour(int level) { return gk_get_pixel(540, plate_top(level) + 15); }

using LayerOrderEditor = FreshMachine;

TEST_F(LayerOrderEditor, UpThreeTimesThenAcceptMovesTheColourThreeLevels) {
    std::vector<std::vector<int>> markers;
    std::vector<int> cursor_rows;
    std::string title;
    // Wait i comes before key i, so waits 0 to 3 see the marker after 0 to 3 moves. From wait 4 on
    // S has been typed and the cursor is no longer expected on U/.
    watch_keys({enter, enter, enter, key('S'), enter}, [&](int waited) {
        // Five double-byte characters, one digit and five more take 10 + 1 + 10 = 21 cells; a
        // two-digit level needs 22.
        if (waited == 0) title = shown_text(10, 21, 21);
        if (waited <= 3) {
            markers.push_back(marker_levels());
            cursor_rows.push_back(row_with_attribute(21, editor_highlight));
        }
    });
    edit_layer_order(3);

    EXPECT_EQ(title, "階層レベル3を変更する");
    EXPECT_EQ(markers, (std::vector<std::vector<int>>{{3}, {4}, {5}, {6}}));
    EXPECT_EQ(cursor_rows, (std::vector<int>{11, 11, 11, 11})) << "the cursor stays on U/";
    // Each move swaps two neighbours: colour 3 trades places with 4, then 5, then 6, and each
    // colour it passes drops one level.
    EXPECT_EQ(depth_settings().layer_palette, order_of({{3, 4}, {4, 5}, {5, 6}, {6, 3}}));
}

TEST_F(LayerOrderEditor, TitleKeepsTheLevelGivenOnEntry) {
    std::string title;
    watch_keys({enter, enter}, [&](int waited) {
        if (waited == 2) title = shown_text(10, 21, 22);
    });
    edit_layer_order(12);
    EXPECT_EQ(title, "階層レベル12を変更する");
}

TEST_F(LayerOrderEditor, UpThenDownGivesTheOrderBack) {
    std::vector<int> marker_after;
    watch_keys({enter, key('D'), enter, key('S'), enter}, [&](int waited) {
        if (waited == 3) marker_after = marker_levels();
    });
    edit_layer_order(7);
    EXPECT_EQ(marker_after, std::vector<int>{7});
    EXPECT_EQ(depth_settings().layer_palette, default_order());
}

TEST_F(LayerOrderEditor, TheNextChoiceStartsOnTheItemLastChosen) {
    // D/ once by its key, then Enter alone chooses it again.
    watch_keys({key('D'), enter, enter, key('S'), enter}, nullptr);
    edit_layer_order(5);
    // Colour 5 sinks past 4 and then 3, which each rise one level.
    EXPECT_EQ(depth_settings().layer_palette, order_of({{3, 5}, {4, 3}, {5, 4}}));
}

TEST_F(LayerOrderEditor, EscDropsTheMovesButThePlatesStillShowThem) {
    watch_keys({enter, enter, esc}, nullptr);
    edit_layer_order(2);
    EXPECT_EQ(depth_settings().layer_palette, default_order());
    EXPECT_EQ(plate_colour(2), 3);
    EXPECT_EQ(plate_colour(3), 4);
    EXPECT_EQ(plate_colour(4), 2);
    EXPECT_EQ(marker_levels(), std::vector<int>{4});
}

TEST_F(LayerOrderEditor, MovingPastTheTopOrBottomOnlyRingsTheBell) {
    struct Case {
        int level;
        std::vector<uint16_t> keys;
    };
    for (const Case& c : {Case{15, {enter, key('S'), enter}}, Case{0, {key('D'), enter, key('S'), enter}}}) {
        reset_machine();
        int bells_before = -1;
        std::vector<int> marker;
        // The index of the S key: the refused move is over but the editor is still open. That is 3
        // - 2 = 1 for level 15 and 4 - 2 = 2 for level 0.
        int last_wait = static_cast<int>(c.keys.size()) - 2;
        watch_keys(c.keys, [&](int waited) {
            if (waited == 0) bells_before = machine().bells;
            if (waited == last_wait) marker = marker_levels();
        });
        edit_layer_order(c.level);
        EXPECT_EQ(machine().bells - bells_before, 1) << "level " << c.level;
        EXPECT_EQ(marker, std::vector<int>{c.level}) << "level " << c.level;
        EXPECT_EQ(depth_settings().layer_palette, default_order()) << "level " << c.level;
    }
}

TEST_F(LayerOrderEditor, MarkerWipesOnlyItsBoxOfTheMarkerColumn) {
    struct Case {
        int level, wiped_from, wiped_to;
    };
    for (const Case& c : {Case{15, 30, 130}, Case{0, 270, 370}}) {
        reset_machine();
        gk_set_color(5);
        gk_rectangle(3, 600, 0, 615, 399);
        watch_keys({}, nullptr);
        edit_layer_order(c.level);
        // The box reaches 50 rows each way from the plate's top: 80 gives 30 to 130, 320 gives 270
        // to 370. The rows just beyond must keep colour 5.
        for (int x = 600; x <= 615; ++x) {
            EXPECT_EQ(gk_get_pixel(x, c.wiped_from - 1), 5) << "level " << c.level << " x " << x;
            EXPECT_EQ(gk_get_pixel(x, c.wiped_to + 1), 5) << "level " << c.level << " x " << x;
            for (int y = c.wiped_from; y <= c.wiped_to; ++y) {
                ASSERT_NE(gk_get_pixel(x, y), 5) << "level " << c.level << " at " << x << ", " << y;
            }
        }
        int b = plate_top(c.level);
        EXPECT_EQ(gk_get_pixel(600, b), 7) << "the marker's point";
        EXPECT_EQ(gk_get_pixel(615, b - 15), 7);
        EXPECT_EQ(gk_get_pixel(615, b + 15), 7);
        EXPECT_EQ(gk_get_pixel(610, b + 8), 7) << "filled inside";
        // The triangle grows one row each way per column, so 10 columns from the point it ends at
        // b + 10, between this dot and the one above.
        EXPECT_EQ(gk_get_pixel(610, b + 12), 0) << "outside the triangle";
        EXPECT_EQ(gk_get_pixel(608, b - 40), 0);
    }
}

}  // namespace
