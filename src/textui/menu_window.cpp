#include "textui/menu_window.h"

#include <cstdint>
#include <new>

#include "platform/machine.h"
#include "platform/text/console.h"
#include "platform/text/text_screen.h"
#include "textui/text_fit.h"

namespace {

// The last text row a window's bottom frame may lie on; rows below belong to no window.
constexpr int last_frame_row = 22;

int window_height(const MenuWindow& w) { return w.visible_rows + 2; }
int window_width(const MenuWindow& w) { return w.inner_width + 2; }
int cell_count(const MenuWindow& w) { return window_height(w) * window_width(w); }

bool on_ring(const MenuWindow& w, int r, int c) {
    return r == 0 || r == window_height(w) - 1 || c == 0 || c == window_width(w) - 1;
}

// The console's cursor sequence counts rows and columns from 1.
void move_cursor(int text_row, int text_column) { console_print("\x1b[%d;%d;H", text_row + 1, text_column + 1); }

int item_text_row(const MenuWindow& w, int visible_index) { return w.row + 1 + visible_index / w.columns; }
int item_text_column(const MenuWindow& w, int visible_index) {
    return w.column + 1 + (visible_index % w.columns) * w.item_width;
}

int item_rows(const MenuWindow& w) { return (w.item_count - 1) / w.columns + 1; }
// The item rows that do not fit above the last frame row; 0 or less when all fit.
int rows_past_screen(const MenuWindow& w) { return w.row + item_rows(w) - (last_frame_row - 1); }

// Lays out the grid; false when the window cannot lie on the screen at all.
bool lay_out(MenuWindow& w) {
    if (w.columns < 1) return false;
    const int inner_width = w.item_width * w.columns;
    int rows = item_rows(w);
    int max_scroll = rows_past_screen(w);
    if (max_scroll > 0) rows -= max_scroll;
    if (max_scroll > INT16_MAX) return false;
    if (rows < 1 || inner_width > text_columns - 2 || w.column + inner_width + 2 > text_columns) return false;
    w.inner_width = static_cast<uint8_t>(inner_width);
    w.visible_rows = static_cast<uint8_t>(rows);
    w.max_scroll = static_cast<int16_t>(max_scroll);
    w.scroll = 0;
    return true;
}

bool take_buffers(MenuWindow& w) {
    w.saved_codes = new (std::nothrow) uint16_t[cell_count(w)];
    w.saved_attributes = new (std::nothrow) uint8_t[cell_count(w)];
    if (w.saved_codes && w.saved_attributes) return true;
    delete[] w.saved_codes;
    delete[] w.saved_attributes;
    w.saved_codes = nullptr;
    w.saved_attributes = nullptr;
    return false;
}

// Attributes are saved together with the codes: the console writes its attribute with
// every character, so saving them after the title is printed would keep the title's.
void save_cells_and_blank(MenuWindow& w) {
    int n = 0;
    for (int r = 0; r < window_height(w); ++r)
        for (int c = 0; c < window_width(w); ++c, ++n) {
            w.saved_codes[n] = text_code(w.row + r, w.column + c);
            w.saved_attributes[n] = text_attribute(w.row + r, w.column + c);
            set_text_code(w.row + r, w.column + c, 0x0020);
        }
}

// The title stays inside the frame even when a caller hands over a longer one.
void print_title(const MenuWindow& w) {
    const char* title = w.title ? w.title : "";
    move_cursor(w.row, w.column + 1);
    console_print("%.*s", fitting_length(title, w.inner_width), title);
}

void colour_attributes(const MenuWindow& w) {
    for (int r = 0; r < window_height(w); ++r)
        for (int c = 0; c < window_width(w); ++c)
            set_text_attribute(w.row + r, w.column + c, on_ring(w, r, c) ? w.frame_attribute : plain_attribute);
}

void print_item(const MenuWindow& w, int visible_index, const char* text) {
    if (!text) text = "";
    move_cursor(item_text_row(w, visible_index), item_text_column(w, visible_index));
    console_print("%-*.*s", w.item_width, fitting_length(text, w.item_width), text);
}

void print_mark(const MenuWindow& w, int text_row, const char* mark) {
    const int text_column = w.column + w.inner_width - 1;
    move_cursor(text_row, text_column);
    console_print("%s", mark);
    set_text_attribute(text_row, text_column, w.frame_attribute);
    set_text_attribute(text_row, text_column + 1, w.frame_attribute);
}

}  // namespace

int open_window(MenuWindow& w) {
    if (!lay_out(w) || !take_buffers(w)) return -1;
    save_cells_and_blank(w);
    print_title(w);
    colour_attributes(w);
    if (w.items) draw_items(w);
    return 0;
}

void draw_items(MenuWindow& w) {
    if (!w.items) return;
    const int first = w.scroll * w.columns;
    const int cells = w.visible_rows * w.columns;
    int i = 0;
    for (; first + i < w.item_count && i < cells; ++i) print_item(w, i, w.items[first + i]);
    // Blanks over the rest of a partly filled last row, so no text of a scrolled row shows.
    for (; (i - 1) % w.columns < w.columns - 1; ++i) print_item(w, i, " ");
    if (w.max_scroll <= 0) return;
    print_mark(w, w.row + w.visible_rows + 1, w.scroll != w.max_scroll ? "▼" : "  ");
    print_mark(w, w.row, w.scroll > 0 ? "▲" : "  ");
}

void paint_item(MenuWindow& w, int visible_index, uint8_t attribute) {
    if (visible_index < 0 || visible_index >= w.visible_rows * w.columns) return;
    const int text_row = item_text_row(w, visible_index);
    const int text_column = item_text_column(w, visible_index);
    for (int c = 0; c < w.item_width; ++c) set_text_attribute(text_row, text_column + c, attribute);
}

void close_window(MenuWindow& w) {
    if (!w.saved_codes || !w.saved_attributes) return;
    int n = 0;
    for (int r = 0; r < window_height(w); ++r)
        for (int c = 0; c < window_width(w); ++c, ++n) {
            set_text_code(w.row + r, w.column + c, w.saved_codes[n]);
            set_text_attribute(w.row + r, w.column + c, w.saved_attributes[n]);
        }
    delete[] w.saved_codes;
    w.saved_codes = nullptr;
    delete[] w.saved_attributes;
    w.saved_attributes = nullptr;
}

bool window_scrolls(const MenuWindow& w) { return w.columns >= 1 && rows_past_screen(w) > 0; }

MenuWindow make_window(int column, int row, int item_width, int columns, int frame_attribute, int highlight_attribute) {
    MenuWindow window;
    window.column = static_cast<uint8_t>(column);
    window.row = static_cast<uint8_t>(row);
    window.item_width = static_cast<uint8_t>(item_width);
    window.columns = static_cast<uint8_t>(columns);
    window.frame_attribute = static_cast<uint8_t>(frame_attribute);
    window.highlight_attribute = static_cast<uint8_t>(highlight_attribute);
    return window;
}
