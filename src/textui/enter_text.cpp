/*
 * Lets the user type one line of up to 40 printable ASCII characters in a window: enter_text opens
 * it and passes each key to take_key until Enter or ESC, and gives back an empty string after ESC
 * or when the window cannot be opened.
 */
#include "textui/dialogs.h"

#include "platform/keyboard/keyboard.h"
#include "platform/machine.h"
#include "platform/text/console.h"
#include "textui/menu_window.h"

namespace {

constexpr int field_length = 40;

int next_console_char() {
    while (!console_key_waiting()) {}
    return console_read_char() & 0xFF;
}

// One key of the entry: false when it ends the entry (Enter or ESC).
bool take_key(int c, std::string& text) {
    if (c == 13 || c == 27) return false;
    if (c >= 0x20 && c <= 0x7E && static_cast<int>(text.size()) < field_length) {
        text.push_back(static_cast<char>(c));
        console_put_char(c);
    } else if (c == 8 && !text.empty()) {
        text.pop_back();
        // Code 8 only moves the cursor left, so a space wipes the cell and a second 8 steps back
        // onto it.
        console_put_char(8);
        console_put_char(' ');
        console_put_char(8);
    } else {
        console_put_char(7);
    }
    return true;
}

}  // namespace

std::string enter_text(const char* title, int column, int row) {
    if (column < 0 || column >= text_columns || row < 0 || row >= text_rows) return {};
    MenuWindow w = make_window(column, row, field_length, 1, 165, 0);
    w.title = title;
    w.item_count = 1;
    if (open_window(w) < 0) return {};
    // The sequence counts from 1, so column 10 becomes 12, one cell in from the window's corner.
    console_print("\x1b[%d;%d;H", row + 2, column + 2);
    console_print("\x1b[>5l");
    std::string text;
    int c = 0;
    do c = next_console_char();
    while (take_key(c, text));
    console_print("\x1b[>5h");
    close_window(w);
    return c == 13 ? text : std::string{};
}
