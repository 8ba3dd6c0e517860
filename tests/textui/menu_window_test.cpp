/*
 * Exercises text-mode menu windows: the cells open_window draws, the keys run_menu acts on, and
 * what close_window puts back. A typical test builds an item list, describes a window over it,
 * opens the window, queues keys ending in Enter or Esc, runs the menu and then reads the machine's
 * text screen cell by cell. The window holds pointers into the item list, so the list must stay
 * alive and unchanged until the window is closed.
 */
#include "textui/menu_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failing_allocation.h"
#include "fresh_machine.h"
#include "platform/graphics/palettes.h"
#include "platform/machine.h"
#include "platform/text/text_screen.h"
#include "screen_cells.h"
#include "screen_watch.h"

namespace {

using namespace test_keys;

// Item texts that live as long as the window that shows them.
struct ItemList {
    std::vector<std::string> texts;
    std::vector<const char*> pointers;

    // The pointers are taken after the move into the member, so they refer to the strings this
    // object owns. A copy of a finished list would still point into the strings of its source,
    // which is why the builders return a newly constructed list.
    explicit ItemList(std::vector<std::string> t) : texts(std::move(t)) {
        for (const auto& s : texts) pointers.push_back(s.c_str());
    }
};

ItemList numbered(int count, const char* prefix) {
    std::vector<std::string> texts;
    // Adding 100 and dropping the first digit gives two digits: k = 7 makes 107 and then "07".
    // Texts stay distinct up to a count of 100; k = 100 would give "00" again.
    for (int k = 0; k < count; ++k) texts.push_back(prefix + std::to_string(100 + k).substr(1));
    return ItemList(texts);
}

// Describes a window without opening it. The window borrows the pointer array of `items`, so a
// caller keeps the list in a variable that outlives the window.
MenuWindow window_for(const ItemList& items, int column, int row, int item_width, int columns, uint8_t frame = 165,
                      uint8_t highlight = 197) {
    MenuWindow w;
    w.column = static_cast<uint8_t>(column);
    w.row = static_cast<uint8_t>(row);
    w.item_width = static_cast<uint8_t>(item_width);
    w.columns = static_cast<uint8_t>(columns);
    w.frame_attribute = frame;
    w.highlight_attribute = highlight;
    w.title = "T";
    w.items = items.pointers.data();
    w.item_count = static_cast<uint16_t>(items.pointers.size());
    return w;
}

// The creation-conditions screen's shape: 20 items at row 5, one column. Item 1 begins
// with Y, item 18 with Z, the others with K; odd items are longer than even ones.
ItemList twenty_items() {
    ItemList items = numbered(20, "K");
    for (int k = 1; k < 20; k += 2) items.texts[k] += " and a longer text";
    items.texts[1] = "Y01";
    items.texts[18] = "Z18";
    // Appending may have moved the characters that the first list's pointers refer to, so the
    // edited texts go into a new list.
    return ItemList(items.texts);
}
MenuWindow twenty_window(const ItemList& items) { return window_for(items, 2, 5, 44, 1); }

// The file selector's shape: 4 columns, 7 items, so the last row holds 3.
ItemList grid_items() { return ItemList({"A.B1", "B.B1", "C.B1", "D.B1", "E.B1", "F.B1", "G.B1"}); }
MenuWindow grid_window(const ItemList& items) { return window_for(items, 2, 2, 14, 4); }

// A long file list: 100 items in 4 columns scroll by whole rows; item 97 begins with Z.
ItemList long_grid_items() {
    ItemList items = numbered(100, "F");
    // Item 97 lies in row 24 of rows 0 to 24, outside the 19 rows first shown, so a jump to it has
    // to scroll.
    items.texts[97] = "Z97";
    return ItemList(items.texts);
}
MenuWindow long_grid_window(const ItemList& items) { return window_for(items, 2, 2, 14, 4); }

ItemList main_menu_items() {
    return ItemList({"L/ 元絵ファイルを読み込む...", "M/ ＲＤＳを作成する", "S/ ＲＤＳを保存する...",
                     "O/ 作成条件を設定する...", "Q/ 終了する"});
}
MenuWindow main_menu_window(const ItemList& items) { return window_for(items, 0, 0, 31, 1, 133, 197); }

// Initials: a bracket that no key reaches, a lower-case letter that a folded key does.
ItemList initial_items() { return ItemList({"A one", "[A:]", "a low", "B", "A two"}); }
MenuWindow initial_window(const ItemList& items) { return window_for(items, 10, 3, 8, 1); }

std::vector<uint16_t> repeated(uint16_t k, int times) { return std::vector<uint16_t>(times, k); }
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives the attribute of an item's first cell; the index counts from the first visible row, left
// to right. In the grid window at row 2, column 2 with 14-cell items, index 5 is at row 2 + 1 + 1
// = 4, column 2 + 1 + 14 = 17.
int item_attribute(const MenuWindow& w, int visible_index) {
    return text_attribute(w.row + 1 + visible_index / w.columns,
                          w.column + 1 + (visible_index % w.columns) * w.item_width);
}

using MenuWindowGeometry = FreshMachine;

TEST_F(MenuWindowGeometry, GridSizeScrollAndFrames) {
    struct Case {
        const char* name;
        int row, item_width, columns, item_count;
        int inner_width, visible_rows, max_scroll;
    };
    const Case cases[] = {
        {"twenty items at row 5", 5, 44, 1, 20, 44, 16, 4},
        {"main menu fits", 0, 31, 1, 5, 31, 5, -16},
        {"grid with a partly filled row", 2, 14, 4, 7, 56, 2, -17},
        {"long grid scrolls by rows", 2, 14, 4, 100, 56, 19, 6},
        {"exactly fits", 2, 10, 1, 19, 10, 19, 0},
        {"one item", 20, 10, 1, 1, 10, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_machine();
        fill_screen_with_pattern();
        const TextState before = machine().text;
        ItemList items = numbered(c.item_count, "X");
        MenuWindow w = window_for(items, 3, c.row, c.item_width, c.columns);
        ASSERT_GE(open_window(w), 0);
        EXPECT_EQ(w.inner_width, c.inner_width);
        EXPECT_EQ(w.visible_rows, c.visible_rows);
        EXPECT_EQ(w.max_scroll, c.max_scroll);
        EXPECT_EQ(w.scroll, 0);
        const int bottom = c.row + c.visible_rows + 1;
        const int right = 3 + c.inner_width + 1;
        EXPECT_LE(bottom, 22);
        for (int r = c.row; r <= bottom; ++r) {
            EXPECT_EQ(text_attribute(r, 3), 165) << "left frame, row " << r;
            EXPECT_EQ(text_attribute(r, right), 165) << "right frame, row " << r;
        }
        for (int col = 3; col <= right; ++col) {
            EXPECT_EQ(text_attribute(bottom, col), 165) << "bottom frame, column " << col;
            // The row under the window and the cell to the right of its top frame must keep the
            // pattern. The pattern differs from cell to cell, so a frame drawn one cell too large
            // shows here.
            EXPECT_EQ(text_attribute(bottom + 1, col), before.attributes[(bottom + 1) * 80 + col])
                << "below the window, column " << col;
        }
        EXPECT_EQ(text_attribute(c.row + 1, 4), plain_attribute);
        EXPECT_EQ(text_attribute(c.row, right + 1), before.attributes[c.row * 80 + right + 1]);
        close_window(w);
    }
}

TEST_F(MenuWindowGeometry, TitleOnTheTopFrameInTheFrameAttribute) {
    ItemList items = main_menu_items();
    MenuWindow w = main_menu_window(items);
    w.title = "ABC";
    ASSERT_GE(open_window(w), 0);
    EXPECT_EQ(shown_text(0, 0, 5), " ABC ");
    EXPECT_EQ(text_attribute(0, 1), 133);
    EXPECT_EQ(shown_text(1, 1, 31), "L/ 元絵ファイルを読み込む...   ");
    close_window(w);
}

TEST_F(MenuWindowGeometry, ItemsCutAndPaddedToTheirWidth) {
    ItemList items({"ABCDEFGH", "XY",
                    "AB"
                    "あ",
                    ""});
    MenuWindow w = window_for(items, 0, 0, 4, 4);
    fill_screen_with_pattern();
    ASSERT_GE(open_window(w), 0);
    EXPECT_EQ(shown_text(1, 1, 4), "ABCD");
    EXPECT_EQ(shown_text(1, 5, 4), "XY  ");
    EXPECT_EQ(shown_text(1, 9, 4), "ABあ");
    EXPECT_EQ(shown_text(1, 13, 4), "    ");
    close_window(w);
    // A double-byte character that would be split at the cut is left out whole.
    MenuWindow narrow = window_for(items, 0, 0, 3, 4);
    ASSERT_GE(open_window(narrow), 0);
    // With 3 cells per item the third starts at column 7. After "AB" one cell is left and "あ"
    // needs two, so that cell is padded with a blank.
    EXPECT_EQ(shown_text(1, 7, 3), "AB ");
    close_window(narrow);
}

TEST_F(MenuWindowGeometry, PartlyFilledLastRowIsBlank) {
    fill_screen_with_pattern();
    ItemList items = grid_items();
    MenuWindow w = grid_window(items);
    ASSERT_GE(open_window(w), 0);
    EXPECT_EQ(shown_text(4, 3, 42), std::string("E.B1          F.B1          G.B1          "));
    // An eighth item would start at column 3 + 3 * 14 = 45. No text fills that place, so the
    // window itself has to clear its 14 cells of the pattern.
    EXPECT_EQ(shown_text(4, 45, 14), std::string(14, ' '));
    for (int col = 45; col < 59; ++col) EXPECT_EQ(text_attribute(4, col), plain_attribute) << col;
    close_window(w);
}

TEST_F(MenuWindowGeometry, ScrollingToAPartlyFilledRowBlanksItsRest) {
    // 98 items: the last row holds two, and scrolling brings it where a full row was.
    ItemList items = numbered(98, "F");
    MenuWindow w = long_grid_window(items);
    ASSERT_GE(open_window(w), 0);
    EXPECT_EQ(shown_text(21, 31, 14), "F74           ");
    // The first 24 presses go from row 0 to row 24, the last one, which holds items 96 and 97; the
    // two further presses must change nothing. Screen row 21 then shows row 24 where it showed row
    // 18, a scroll of 6.
    feed_keys(std::vector<uint16_t>(6, down) + std::vector<uint16_t>(20, down) + std::vector<uint16_t>{enter});
    EXPECT_EQ(run_menu(w, 0), 96);
    EXPECT_EQ(w.scroll, 6);
    EXPECT_EQ(shown_text(21, 3, 56), "F96           F97" + std::string(39, ' '));
    close_window(w);
}

TEST_F(MenuWindowGeometry, ScrollMarksFollowTheScroll) {
    ItemList items = twenty_items();
    MenuWindow w = twenty_window(items);
    ASSERT_GE(open_window(w), 0);
    // Marks lie on the last two inner columns: 2 + 44 - 1 = 45 and 46.
    EXPECT_EQ(shown_text(22, 45, 2), "▼");
    EXPECT_EQ(shown_text(5, 45, 2), "  ");
    EXPECT_EQ(text_attribute(22, 45), 165);
    EXPECT_EQ(text_attribute(22, 46), 165);
    EXPECT_EQ(text_attribute(5, 45), 165);

    // The groups end at the states checked below: after 15 presses the cursor is on the last
    // visible row, the 16th scrolls by one, the 19th reaches the end and the 20th has no effect.
    watch_keys(repeated(down, 15) + repeated(down, 1) + repeated(down, 3) + repeated(down, 1) +
               std::vector<uint16_t>{enter});
    EXPECT_EQ(run_menu(w, 0), 19);
    EXPECT_EQ(w.scroll, 4);
    const auto& seen = seen_screens();
    ASSERT_GE(seen.size(), 21u);
    struct Marks {
        int after_keys;
        const char* top;
        const char* bottom;
    };
    for (const Marks& m : {Marks{15, "  ", "▼"}, Marks{16, "▲", "▼"}, Marks{19, "▲", "  "}, Marks{20, "▲", "  "}}) {
        SCOPED_TRACE(m.after_keys);
        EXPECT_EQ(shown_text(seen[m.after_keys].text, 5, 45, 2), m.top);
        EXPECT_EQ(shown_text(seen[m.after_keys].text, 22, 45, 2), m.bottom);
        EXPECT_EQ(seen[m.after_keys].text.attributes[22 * 80 + 45], 165);
        EXPECT_EQ(seen[m.after_keys].text.attributes[5 * 80 + 46], 165);
    }
    // A scrolled row shows only its own text, padded over the longer one that was there.
    EXPECT_EQ(shown_text(6, 3, 44), "K04" + std::string(41, ' '));
    close_window(w);
}

TEST_F(MenuWindowGeometry, ListThatFitsShowsNoMarks) {
    fill_screen_with_pattern();
    ItemList items = grid_items();
    MenuWindow w = grid_window(items);
    ASSERT_GE(open_window(w), 0);
    EXPECT_EQ(shown_text(2, 57, 2), "  ");  // the frame's own blanks
    EXPECT_EQ(shown_text(5, 57, 2), "  ");
    close_window(w);
}

using MenuKeys = FreshMachine;

TEST_F(MenuKeys, MovesAndChoices) {
    enum class Shape { twenty, grid, long_grid, main_menu, initials };
    struct Case {
        const char* name;
        Shape shape;
        int start;
        std::vector<uint16_t> keys;  // Enter follows
        int chosen;
        int scroll;
    };
    // Sixteen presses down put the cursor on item 16 and scroll by one; fifteen up bring it to
    // item 1, now the top visible row, without scrolling back.
    const std::vector<uint16_t> scrolled_to_top_row = repeated(down, 16) + repeated(up, 15);
    // Jumps search from the item after the cursor and wrap round: in the initials list, A pressed
    // three times from item 0 goes to 2, 4 and back to 0. A target outside the view scrolls just
    // far enough: Z finds item 18, which becomes the last of 16 visible rows at a scroll of 18 -
    // 15 = 3. In the long grid, three presses down and one right from 73 give 73 + 12 + 1 = 86.
    const Case cases[] = {
        {"left at index 0", Shape::grid, 0, {left}, 0, 0},
        {"left at visible index 0 of a scrolled list", Shape::twenty, 0, scrolled_to_top_row + repeated(left, 1), 1, 1},
        {"up at the top row scrolls back", Shape::twenty, 0, scrolled_to_top_row + repeated(up, 1), 0, 0},
        {"up at the top of the list", Shape::twenty, 0, {up}, 0, 0},
        {"left crosses to the end of the row above", Shape::grid, 4, {left}, 3, 0},
        {"right crosses to the next row", Shape::grid, 3, {right}, 4, 0},
        {"right at the last item", Shape::grid, 6, {right}, 6, 0},
        {"down into the partly filled row", Shape::grid, 2, {down}, 6, 0},
        {"down where nothing lies below", Shape::grid, 3, {down}, 3, 0},
        {"down on the last row", Shape::grid, 5, {down}, 5, 0},
        {"up in the grid", Shape::grid, 5, {up}, 1, 0},
        {"down to the last visible row", Shape::twenty, 0, repeated(down, 15), 15, 0},
        {"down past the view scrolls", Shape::twenty, 0, repeated(down, 16), 16, 1},
        {"down stops at the end", Shape::twenty, 0, repeated(down, 25), 19, 4},
        {"down scrolls a grid by a row", Shape::long_grid, 72, {down}, 76, 1},
        {"Enter on a scrolled grid gives the whole-list index", Shape::long_grid, 73,
         repeated(down, 3) + repeated(right, 1), 86, 3},
        {"S jumps", Shape::main_menu, 0, {key('S')}, 2, 0},
        {"s jumps too", Shape::main_menu, 0, {key('s')}, 2, 0},
        {"Q jumps down the list", Shape::main_menu, 0, {key('Q')}, 4, 0},
        {"no item with that initial", Shape::main_menu, 1, {key('X')}, 1, 0},
        {"own initial finds itself last", Shape::main_menu, 0, {key('L')}, 0, 0},
        {"a lower-case initial matches, a bracket never", Shape::initials, 0, {key('A')}, 2, 0},
        {"same key wraps around", Shape::initials, 0, {key('A'), key('A'), key('A')}, 0, 0},
        {"lower-case key folds", Shape::initials, 3, {key('a')}, 4, 0},
        {"a bracket is no jump key", Shape::initials, 0, {key('[')}, 0, 0},
        {"jump below the view makes the row the bottom row", Shape::twenty, 0, {key('Z')}, 18, 3},
        {"jump above the view makes the row the top row", Shape::twenty, 0, {key('Z'), key('Y')}, 1, 1},
        {"jump wraps round and scrolls back", Shape::twenty, 0, {key('Z'), down, key('K')}, 0, 0},
        {"jump in a long grid", Shape::long_grid, 0, {key('z')}, 97, 6},
        {"space leaves the cursor", Shape::main_menu, 1, {space}, 1, 0},
        {"keys without a meaning", Shape::main_menu, 1, {0x6200, key('/'), key('@')}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_machine();
        ItemList items = c.shape == Shape::twenty      ? twenty_items()
                         : c.shape == Shape::grid      ? grid_items()
                         : c.shape == Shape::long_grid ? long_grid_items()
                         : c.shape == Shape::main_menu ? main_menu_items()
                                                       : initial_items();
        MenuWindow w = c.shape == Shape::twenty      ? twenty_window(items)
                       : c.shape == Shape::grid      ? grid_window(items)
                       : c.shape == Shape::long_grid ? long_grid_window(items)
                       : c.shape == Shape::main_menu ? main_menu_window(items)
                                                     : initial_window(items);
        ASSERT_GE(open_window(w), 0);
        feed_keys(c.keys + std::vector<uint16_t>{enter});
        EXPECT_EQ(run_menu(w, c.start), c.chosen);
        EXPECT_EQ(w.scroll, c.scroll);
        EXPECT_EQ(keys_taken(), static_cast<int>(c.keys.size()) + 1);
        // Leaving the menu takes the highlight off, and the loop covers places without an item
        // too, such as the eighth in the grid.
        for (int i = 0; i < w.visible_rows * w.columns; ++i)
            EXPECT_EQ(item_attribute(w, i), plain_attribute) << "visible index " << i;
        close_window(w);
    }
}

TEST_F(MenuKeys, EscLeavesTheWindowOnTheScreen) {
    ItemList items = grid_items();
    MenuWindow w = grid_window(items);
    ASSERT_GE(open_window(w), 0);
    // Right moves the cursor to item 1 before Esc, so the attribute check below looks at the place
    // the highlight was last on.
    feed_keys({right, esc});
    EXPECT_EQ(run_menu(w, 0), -1);
    EXPECT_EQ(text_attribute(2, 2), 165);
    EXPECT_EQ(item_attribute(w, 1), plain_attribute);
    EXPECT_EQ(shown_text(3, 3, 4), "A.B1");
    close_window(w);
}

TEST_F(MenuKeys, OnlyTheCursorItemIsHighlighted) {
    ItemList items = grid_items();
    MenuWindow w = grid_window(items);
    ASSERT_GE(open_window(w), 0);
    watch_keys({right, down, enter});
    EXPECT_EQ(run_menu(w, 0), 5);
    const auto& seen = seen_screens();
    ASSERT_GE(seen.size(), 3u);
    const int highlighted[] = {0, 1, 5};
    for (int pass = 0; pass < 3; ++pass) {
        // There are seven items but eight places, so the empty one is checked too. All 14 cells of
        // a place are read, since the highlight covers the item's whole width and not just its
        // text.
        for (int i = 0; i < 8; ++i) {
            const int r = 3 + i / 4;
            for (int col = 0; col < 14; ++col) {
                const int c = 3 + (i % 4) * 14 + col;
                EXPECT_EQ(seen[pass].text.attributes[r * 80 + c], i == highlighted[pass] ? 197 : plain_attribute)
                    << "pass " << pass << " item " << i << " cell " << col;
            }
        }
    }
    close_window(w);
}

TEST_F(MenuKeys, SpaceSwitchesThePalette) {
    ItemList items = main_menu_items();
    MenuWindow w = main_menu_window(items);
    set_dimmed_palette();
    ASSERT_GE(open_window(w), 0);
    // The palette starts dimmed, so the copies taken before each key must alternate: dimmed,
    // normal, dimmed, normal. Three presses, an odd number, end on the normal palette.
    watch_keys({space, space, space, enter});
    EXPECT_EQ(run_menu(w, 0), 0);
    const auto& seen = seen_screens();
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0].palette, dimmed_palette);
    EXPECT_EQ(seen[1].palette, normal_palette);
    EXPECT_EQ(seen[2].palette, dimmed_palette);
    EXPECT_EQ(seen[3].palette, normal_palette);
    EXPECT_TRUE(normal_palette_on());  // the choice stays after the menu
    close_window(w);
}

using WindowStack = FreshMachine;

// Windows are closed in reverse order of opening, because the upper one saved what the lower one
// had drawn. They overlap at row 5, the lower window's bottom frame, and the upper one is scrolled
// before it closes.
TEST_F(WindowStack, ClosingPutsBackEveryCell) {
    fill_screen_with_pattern();
    const TextState initial = machine().text;
    ItemList grid = grid_items();
    MenuWindow below = grid_window(grid);
    ASSERT_GE(open_window(below), 0);
    const TextState with_below = machine().text;

    ItemList twenty = twenty_items();
    MenuWindow above = twenty_window(twenty);
    ASSERT_GE(open_window(above), 0);
    feed_keys({down, key('Z'), enter});
    EXPECT_EQ(run_menu(above, 0), 18);
    close_window(above);
    expect_same_screen(with_below);
    EXPECT_EQ(above.saved_codes, nullptr);
    EXPECT_EQ(above.saved_attributes, nullptr);

    close_window(below);
    expect_same_screen(initial);
}

// Without items the window still gets one blank row: the frame lies on rows 4 and 6, the field on
// row 5, and the right frame at column 2 + 40 + 1 = 43.
TEST_F(WindowStack, WindowWithoutItemsIsAnEmptyField) {
    fill_screen_with_pattern();
    MenuWindow w;
    w.column = 2;
    w.row = 4;
    w.item_width = 40;
    w.frame_attribute = 165;
    w.title = "NAME";
    ASSERT_GE(open_window(w), 0);
    EXPECT_EQ(shown_text(4, 2, 6), " NAME ");
    EXPECT_EQ(shown_text(5, 3, 40), std::string(40, ' '));
    EXPECT_EQ(text_attribute(5, 3), plain_attribute);
    EXPECT_EQ(text_attribute(6, 43), 165);
    close_window(w);
}

// The window saves codes and attributes in two buffers, so the failure is tried at the first and
// at the second allocation. Either way both pointers must end up null and nothing may have been
// drawn.
TEST_F(WindowStack, NoBuffersMeansNoWindow) {
    for (int failing : {1, 2}) {
        SCOPED_TRACE(failing);
        fill_screen_with_pattern();
        const TextState before = machine().text;
        ItemList items = grid_items();
        MenuWindow w = grid_window(items);
        fail_nothrow_allocation(failing);
        EXPECT_EQ(open_window(w), -1);
        fail_nothrow_allocation(0);
        EXPECT_EQ(w.saved_codes, nullptr);
        EXPECT_EQ(w.saved_attributes, nullptr);
        expect_same_screen(before);
    }
}

// The first window's right frame would be at column 30 + 60 + 1 = 91 on a screen 80 cells wide.
// For the second, row 23 leaves 21 - 23 = -2 lines for items. Both must be refused before anything
// is drawn.
TEST_F(WindowStack, WindowThatCannotLieOnTheScreenDoesNotOpen) {
    fill_screen_with_pattern();
    const TextState before = machine().text;
    ItemList items({"X"});
    MenuWindow too_wide = window_for(items, 30, 2, 60, 1);
    EXPECT_EQ(open_window(too_wide), -1);
    MenuWindow too_low = window_for(items, 0, 23, 10, 1);
    EXPECT_EQ(open_window(too_low), -1);
    expect_same_screen(before);
}

}  // namespace
