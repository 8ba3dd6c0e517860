// Framed text windows with scrollable item grids, and the menu key reading.
#pragma once

#include <cstdint>

struct MenuWindow {
    uint8_t column = 0;
    uint8_t row = 0;
    uint8_t inner_width = 0;
    uint8_t visible_rows = 0;
    uint8_t item_width = 0;
    uint8_t columns = 1;
    uint8_t frame_attribute = 0;
    uint8_t highlight_attribute = 0;
    uint16_t* saved_codes = nullptr;
    uint8_t* saved_attributes = nullptr;
    const char* title = "";
    const char* const* items = nullptr;
    int16_t max_scroll = 0;
    int16_t scroll = 0;
    uint16_t item_count = 1;
};

// Key code: the character code, with the cursor keys as 11 up, 8 left, 12 right, 10 down.
int read_key();
int open_window(MenuWindow& window);
int run_menu(MenuWindow& window, int start);
void close_window(MenuWindow& window);
void draw_items(MenuWindow& window);
void paint_item(MenuWindow& window, int visible_index, uint8_t attribute);
// Whether the filled record's items will be more than the window shows once it opens.
bool window_scrolls(const MenuWindow& window);

// A closed window record with its place, item grid and attributes; the caller adds the
// title and the items.
MenuWindow make_window(int column, int row, int item_width, int columns, int frame_attribute, int highlight_attribute);
