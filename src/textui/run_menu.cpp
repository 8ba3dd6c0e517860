/*
 * Lets the user pick an item in a window that is already open: highlight a cell, read a key, work
 * out the next cell, take the highlight off, until Enter gives the item's index in the whole list
 * or Esc gives -1. The cursor counts visible cells only, and adding w.scroll * w.columns turns it
 * into a list index. Helpers that change w.scroll redraw the items themselves and return a cursor
 * that is valid for the new scroll.
 */
#include "textui/menu_window.h"

#include <algorithm>

#include "platform/graphics/palettes.h"
#include "platform/machine.h"

namespace {

constexpr int key_enter = 13;
constexpr int key_esc = 27;
constexpr int key_left = 8;
constexpr int key_right = 12;
constexpr int key_up = 11;
constexpr int key_down = 10;
constexpr int key_space = 32;

bool is_initial_key(int k) { return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z') || (k >= '0' && k <= '9'); }

int folded(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// The next item after `from`, round the list and ending with `from` itself, whose first
// byte is the key; -1 when there is none. Both sides are folded: the fixed menus' items
// begin with capitals or digits, but host names in the file selector are mostly lower case.
int find_initial(const MenuWindow& w, int from, int key) {
    if (!w.items) return -1;
    key = folded(key);
    for (int step = 1; step <= w.item_count; ++step) {
        const int k = (from + step) % w.item_count;
        if (!w.items[k]) continue;
        const unsigned char first = static_cast<unsigned char>(w.items[k][0]);
        // A byte of 80h or more may begin a double-byte character and never matches a key.
        if (first < 0x80 && folded(first) == key) return k;
    }
    return -1;
}

// Scrolls the found item into view and gives its visible index.
int jump_to(MenuWindow& w, int found) {
    // With 4 columns, 19 visible rows and no scroll, item 80 is on row 20: the scroll becomes 20 -
    // 19 + 1 = 2 and the cursor 80 - 8 = 72, on the last visible row.
    const int row = found / w.columns;
    if (found >= (w.scroll + w.visible_rows) * w.columns) {
        w.scroll = static_cast<int16_t>(std::min<int>(row - w.visible_rows + 1, w.max_scroll));
        draw_items(w);
    } else if (found < w.scroll * w.columns) {
        w.scroll = static_cast<int16_t>(std::min<int>(row, w.max_scroll));
        draw_items(w);
    }
    return found - w.scroll * w.columns;
}

int move_up(MenuWindow& w, int cursor) {
    if (cursor / w.columns > 0) return cursor - w.columns;
    if (w.max_scroll > 0 && w.scroll > 0) {
        --w.scroll;
        draw_items(w);
    }
    return cursor;
}

int move_down(MenuWindow& w, int cursor, int index) {
    // With no item straight below, the cursor stays, even if a shorter last row follows.
    if (index + w.columns >= w.item_count) return cursor;
    if (cursor / w.columns + 2 <= w.visible_rows) return cursor + w.columns;
    if (w.max_scroll > 0 && w.scroll < w.max_scroll) {
        ++w.scroll;
        draw_items(w);
    }
    return cursor;
}

int move_right(const MenuWindow& w, int cursor, int index) {
    if (cursor < w.visible_rows * w.columns - 1 && index < w.item_count - 1) return cursor + 1;
    return cursor;
}

void switch_palette() {
    if (normal_palette_on()) set_dimmed_palette();
    else set_normal_palette();
}

}  // namespace

int run_menu(MenuWindow& w, int start) {
    int cursor = start;
    for (;;) {
        paint_item(w, cursor, w.highlight_attribute);
        const int k = read_key();
        // Taken before the moves below, which may change w.scroll.
        const int index = w.scroll * w.columns + cursor;
        int next = cursor;
        if (k == key_enter || k == key_esc) {
            // A caller may run the menu again on this window with another cursor, so no highlight
            // stays behind.
            paint_item(w, cursor, plain_attribute);
            return k == key_enter ? index : -1;
        }
        if (k == key_left && cursor > 0) next = cursor - 1;
        if (k == key_right) next = move_right(w, cursor, index);
        if (k == key_up) next = move_up(w, cursor);
        if (k == key_down) next = move_down(w, cursor, index);
        if (k == key_space) switch_palette();
        if (is_initial_key(k)) {
            const int found = find_initial(w, index, k);
            if (found >= 0) next = jump_to(w, found);
        }
        paint_item(w, cursor, plain_attribute);
        cursor = next;
    }
}
