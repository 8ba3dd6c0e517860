#include "console_screen.h"

#include <algorithm>

#include "platform/display/display.h"
#include "platform/host/sjis.h"
#include "platform/machine.h"

namespace {

constexpr uint16_t blank = 0x0020;
constexpr uint16_t right_half = 0x8000;
// The geta mark, which Japanese typesetting puts where a character is missing: stands in
// for a double-byte code outside JIS X 0208 (user-defined characters F040h and up).
constexpr uint16_t missing_character = 0x222E;

int cell(int row, int column) { return row * text_columns + column; }

bool is_left_half(uint16_t code) { return code >= 0x100 && !(code & right_half); }

// Overwriting one half of a double-byte character blanks the other half, so a screen
// written through the console never holds half a character.
void split_pair_at(TextState& t, int row, int column) {
    const uint16_t code = t.codes[cell(row, column)];
    if (is_left_half(code) && column + 1 < text_columns && t.codes[cell(row, column + 1)] == (code | right_half))
        t.codes[cell(row, column + 1)] = blank;
    if ((code & right_half) && column > 0 && t.codes[cell(row, column - 1)] == (code & ~right_half))
        t.codes[cell(row, column - 1)] = blank;
}

void put_cell(TextState& t, int column, uint16_t code) {
    split_pair_at(t, t.cursor_row, column);
    t.codes[cell(t.cursor_row, column)] = code;
    t.attributes[cell(t.cursor_row, column)] = t.attribute;
}

void scroll_up(TextState& t) {
    std::copy(t.codes.begin() + text_columns, t.codes.end(), t.codes.begin());
    std::copy(t.attributes.begin() + text_columns, t.attributes.end(), t.attributes.begin());
    std::fill(t.codes.end() - text_columns, t.codes.end(), blank);
    std::fill(t.attributes.end() - text_columns, t.attributes.end(), plain_attribute);
}

// DOS writes "\n" as CR LF, so a line feed also returns to the first column.
void new_line(TextState& t) {
    t.cursor_column = 0;
    if (t.cursor_row + 1 < text_rows) {
        ++t.cursor_row;
    } else {
        t.cursor_row = text_rows - 1;
        scroll_up(t);
    }
}

// As the BIOS does: a character in the last column takes the cursor to the next row at
// once, and one in the bottom right cell scrolls the screen.
void advance(TextState& t, int cells) {
    t.cursor_column += cells;
    if (t.cursor_column >= text_columns) new_line(t);
}

void keep_cursor_on_screen(TextState& t) {
    t.cursor_row = std::clamp(t.cursor_row, 0, text_rows - 1);
    t.cursor_column = std::clamp(t.cursor_column, 0, text_columns - 1);
}

void write_double_byte(TextState& t, uint16_t sjis) {
    if (t.cursor_column == text_columns - 1) {
        put_cell(t, t.cursor_column, blank);
        advance(t, 1);
    }
    uint16_t jis = sjis_to_jis(sjis);
    if (jis == 0) jis = missing_character;
    put_cell(t, t.cursor_column, jis);
    put_cell(t, t.cursor_column + 1, jis | right_half);
    advance(t, 2);
}

void write_character(TextState& t, uint16_t code) {
    keep_cursor_on_screen(t);
    if (code >= 0x100) {
        write_double_byte(t, code);
    } else {
        put_cell(t, t.cursor_column, code);
        advance(t, 1);
    }
}

void clear(TextState& t) {
    t.codes = TextState::filled_codes();
    t.attributes = TextState::filled_attributes();
    t.cursor_row = 0;
    t.cursor_column = 0;
}

void ring_bell() {
    machine().bells += 1;
    display().bell();
}

}  // namespace

void ConsoleScreen::on_console_event(const ConsoleEvent& e) {
    TextState& t = machine().text;
    switch (e.kind) {
        case ConsoleEventKind::character: write_character(t, e.code); break;
        case ConsoleEventKind::cursor_to:
            t.cursor_row = std::clamp(e.row, 0, text_rows - 1);
            t.cursor_column = std::clamp(e.column, 0, text_columns - 1);
            break;
        case ConsoleEventKind::clear_screen: clear(t); break;
        case ConsoleEventKind::save_cursor:
            t.saved_row = t.cursor_row;
            t.saved_column = t.cursor_column;
            break;
        case ConsoleEventKind::restore_cursor:
            t.cursor_row = t.saved_row;
            t.cursor_column = t.saved_column;
            break;
        case ConsoleEventKind::hide_cursor: t.cursor_shown = false; break;
        case ConsoleEventKind::show_cursor: t.cursor_shown = true; break;
        case ConsoleEventKind::set_attribute: t.attribute = static_cast<uint8_t>(e.code); break;
        case ConsoleEventKind::bell: ring_bell(); break;
        case ConsoleEventKind::backspace:
            keep_cursor_on_screen(t);
            if (t.cursor_column > 0) --t.cursor_column;
            break;
        case ConsoleEventKind::carriage_return:
            keep_cursor_on_screen(t);
            t.cursor_column = 0;
            break;
        case ConsoleEventKind::line_feed:
            keep_cursor_on_screen(t);
            new_line(t);
            break;
    }
}
