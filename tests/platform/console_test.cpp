/*
 * Drives the console from printed bytes to the cells, attributes and cursor in machine().text.
 * console_print and console_put_char interpret the bytes, and the tests read the result back with
 * text_code, text_attribute and the cursor fields. Cursor, colour, saved position and a
 * half-received character carry over from one call to the next, so the order of prints within a
 * test matters. Loops over independent cases call reset_machine first. Sequences count rows and
 * columns from 1, while cells and cursor() count from 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fresh_machine.h"
#include "platform/display/display.h"
#include "platform/machine.h"
#include "platform/text/console.h"
#include "platform/text/text_screen.h"

namespace {

class Console : public FreshMachine {};

// `count` cells of a row as text: ASCII as itself, anything else as '#'.
std::string cells(int row, int column, int count) {
    std::string s;
    for (int c = column; c < column + count; ++c) {
        const uint16_t code = text_code(row, c);
        s += code >= 0x20 && code < 0x7F ? static_cast<char>(code) : '#';
    }
    return s;
}

std::string cursor() {
    const TextState& t = machine().text;
    return std::to_string(t.cursor_row) + "," + std::to_string(t.cursor_column);
}

bool screen_is_blank() {
    // A cell is blank only if the attribute is plain as well; a coloured space fails.
    for (int r = 0; r < text_rows; ++r)
        for (int c = 0; c < text_columns; ++c)
            if (text_code(r, c) != 0x0020 || text_attribute(r, c) != plain_attribute) return false;
    return true;
}

TEST_F(Console, PlacesTextAtTheCursorSequence) {
    struct Case {
        const char* bytes;
        int row, column;  // where "AB" must stand
        const char* cursor_after;
    };
    const Case cases[] = {
        {"\x1b[3;5;HAB", 2, 4, "2,6"},
        {"\x1b[3;5HAB", 2, 4, "2,6"},
        {"\x1b[7;1;H\x1b[HAB", 0, 0, "0,2"},
        {"\x1b[25;78;HAB", 24, 77, "24,79"},
        {"\x1b[99;200;H\x1b[24;1;HAB", 23, 0, "23,2"},
    };
    for (const Case& c : cases) {
        reset_machine();
        // Passed through "%s" so that a percent sign in a case could not be taken for a format.
        console_print("%s", c.bytes);
        // The + 1 skips the leading ESC, which would otherwise act on the terminal that shows the
        // failure.
        EXPECT_EQ(cells(c.row, c.column, 2), "AB") << c.bytes + 1;
        EXPECT_EQ(cursor(), c.cursor_after) << c.bytes + 1;
    }
}

TEST_F(Console, CursorSequenceBeyondTheScreenStopsAtItsEdge) {
    console_print("\x1b[99;200;H");
    EXPECT_EQ(cursor(), "24,79");
    console_print("\x1b[0;0;H");
    EXPECT_EQ(cursor(), "0,0");
}

TEST_F(Console, SavesAndRestoresTheCursor) {
    console_print("\x1b[2;3;H\x1b[s\x1b[10;10;HX\x1b[uY");
    EXPECT_EQ(cells(1, 2, 1), "Y");
    EXPECT_EQ(cells(9, 9, 1), "X");
    EXPECT_EQ(cursor(), "1,3");
}

TEST_F(Console, ClearBlanksEveryCellAndHomesTheCursor) {
    console_print("\x1b[36m\x1b[5;5;Hsome text");
    // Cells set directly, past the console, must be cleared too, including a code that is half of
    // a double-byte character.
    set_text_attribute(20, 70, 197);
    set_text_code(20, 71, 0x3021);
    console_print("\x1b[2J");
    EXPECT_TRUE(screen_is_blank());
    EXPECT_EQ(cursor(), "0,0");
    console_print("C");  // the colour is the console's, not the screen's: it stays
    // The clear filled the cells with the plain attribute, but the next character still uses 161,
    // set by "36" before it.
    EXPECT_EQ(text_attribute(0, 0), 161);
}

TEST_F(Console, HidesAndShowsTheCursor) {
    EXPECT_TRUE(machine().text.cursor_shown);
    console_print("\x1b[>5h");
    EXPECT_FALSE(machine().text.cursor_shown);
    console_print("\x1b[>5l");
    EXPECT_TRUE(machine().text.cursor_shown);
}

TEST_F(Console, WritesTheAttributeWithTheText) {
    console_print("\x1b[36mAB\x1b[0mC\x1b[31mD");
    EXPECT_EQ(text_attribute(0, 0), 161);
    EXPECT_EQ(text_attribute(0, 1), 161);
    EXPECT_EQ(text_attribute(0, 2), 225);
    EXPECT_EQ(text_attribute(0, 3), 65);
    EXPECT_EQ(text_attribute(0, 4), 225);  // not written
}

TEST_F(Console, DoubleByteCharactersTakeTwoCells) {
    console_print("\x1b[4;10;H▼終了");
    // Cells hold JIS codes, not the bytes printed. The right half repeats the code with 0x8000
    // added: 0x2227 becomes 0xA227.
    const uint16_t expected[] = {0x2227, 0xA227, 0x3D2A, 0xBD2A, 0x4E3B, 0xCE3B};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(text_code(3, 9 + i), expected[i]) << "cell " << i;
    EXPECT_EQ(cursor(), "3,15");
}

TEST_F(Console, DoubleByteCharacterOutsideJisShowsAsGeta) {
    console_print("\xF0\x40");
    // 0x222E is the geta mark in JIS. The replacement still takes two cells, so the text after it
    // keeps its column.
    EXPECT_EQ(text_code(0, 0), 0x222E);
    EXPECT_EQ(text_code(0, 1), 0xA22E);
    EXPECT_EQ(cursor(), "0,2");
}

TEST_F(Console, WrapsAtTheLastColumn) {
    console_print("\x1b[1;80;HA");
    EXPECT_EQ(cells(0, 79, 1), "A");
    // The cursor wraps as soon as the last column is written, not when the next character arrives.
    EXPECT_EQ(cursor(), "1,0");
    console_print("\x1b[3;79;H▼");  // fits exactly
    EXPECT_EQ(text_code(2, 78), 0x2227);
    EXPECT_EQ(text_code(2, 79), 0xA227);
    EXPECT_EQ(cursor(), "3,0");
}

TEST_F(Console, DoubleByteCharacterAtTheLastColumnMovesToTheNextRow) {
    console_print("\x1b[36m\x1b[6;80;H▼");
    // The character isn't split over two rows. The column left over becomes a space in the current
    // colour, 161, and the pair starts on the next row.
    EXPECT_EQ(text_code(5, 79), 0x0020);
    EXPECT_EQ(text_attribute(5, 79), 161);
    EXPECT_EQ(text_code(6, 0), 0x2227);
    EXPECT_EQ(text_code(6, 1), 0xA227);
    EXPECT_EQ(cursor(), "6,2");
}

TEST_F(Console, PrintingPastTheLastRowScrollsCodesAndAttributes) {
    // The line feed on row 24 moves the screen up one row: "TOP" is lost, "SECOND" goes to row 0
    // and "LAST" to row 23.
    console_print("TOP\x1b[2;1;H\x1b[36mSECOND\x1b[0m\x1b[25;1;HLAST\n");
    EXPECT_EQ(cells(0, 0, 6), "SECOND");
    EXPECT_EQ(text_attribute(0, 0), 161);
    EXPECT_EQ(text_attribute(1, 0), 225);
    EXPECT_EQ(cells(23, 0, 4), "LAST");
    EXPECT_EQ(cells(24, 0, 80), std::string(80, ' '));
    EXPECT_EQ(cursor(), "24,0");

    // Writing the last cell wraps at once and so scrolls at once, which is why "Z" is found on row
    // 23.
    console_print("\x1b[36m\x1b[25;80;HZ");  // the bottom right cell
    EXPECT_EQ(cells(23, 79, 1), "Z");
    EXPECT_EQ(text_attribute(23, 79), 161);
    // The row that scrolls in is plain even though the console's colour is 161 at this point.
    for (int c = 0; c < text_columns; ++c) EXPECT_EQ(text_attribute(24, c), plain_attribute) << c;
    EXPECT_EQ(cursor(), "24,0");
}

TEST_F(Console, DoubleByteCharacterAtTheBottomRightScrolls) {
    console_print("\x1b[25;80;H▼");
    // The filler space was written at row 24, column 79, and then scrolled up with its row before
    // the character went to the new bottom row.
    EXPECT_EQ(text_code(23, 79), 0x0020);
    EXPECT_EQ(text_code(24, 0), 0x2227);
    EXPECT_EQ(text_code(24, 1), 0xA227);
    EXPECT_EQ(cursor(), "24,2");
}

TEST_F(Console, ControlCharactersMoveTheCursor) {
    struct Case {
        const char* bytes;
        const char* row0;
        const char* row1;
        const char* cursor_after;
    };
    // A carriage return keeps the row, while a line feed also goes to column 0. A backspace only
    // moves the cursor: "AB\b\bX" leaves the B standing, and erasing takes a space and a second
    // backspace.
    const Case cases[] = {
        {"AB\rC", "CB  ", "    ", "0,1"},         {"AB\nC", "AB  ", "C   ", "1,1"},
        {"AB\b\bX", "XB  ", "    ", "0,1"},       {"\b\bA", "A   ", "    ", "0,1"},  // not past column 0
        {"AB\b \b", "A   ", "    ", "0,1"},                                          // the text entry's erase
        {"\x1b[2;1;H\bA", "    ", "A   ", "1,1"},                                    // nor back onto the row above
    };
    for (const Case& c : cases) {
        reset_machine();
        console_print("%s", c.bytes);
        EXPECT_EQ(cells(0, 0, 4), c.row0) << c.bytes;
        EXPECT_EQ(cells(1, 0, 4), c.row1) << c.bytes;
        EXPECT_EQ(cursor(), c.cursor_after) << c.bytes;
    }
}

TEST_F(Console, OverwritingHalfADoubleByteCharacterBlanksTheOtherHalf) {
    // The pairs stand in columns 0-1 and 2-3. "A" hits the right half of the first, so column 0 is
    // blanked; "B" hits the left half of the second, so column 3 is.
    console_print("▼▼\x1b[1;2;HA\x1b[1;3;HB");
    EXPECT_EQ(cells(0, 0, 4), " AB ");
}

struct BellCounter : Display {
    // The display is handed over with its ownership, so the count lives outside it, in an int that
    // must still exist whenever the bell rings.
    int* bells;
    explicit BellCounter(int* b) : bells(b) {}
    void bell() override { ++*bells; }
};

TEST_F(Console, BellRingsAndLeavesTheScreenAlone) {
    int display_bells = 0;
    install_display(std::make_unique<BellCounter>(&display_bells));
    console_print("\x1b[3;3;H");
    console_put_char(7);
    console_print("\a\a");
    EXPECT_EQ(machine().bells, 3);
    EXPECT_EQ(display_bells, 3);
    EXPECT_TRUE(screen_is_blank());
    EXPECT_EQ(cursor(), "2,2");
}

TEST_F(Console, PrintTakesTextOfAnyLength) {
    const std::string long_text(300, 'x');
    // 300 + 1 + 2 = 303 characters, which is 3 full rows and 63 columns. The last "x" has index
    // 299, that is row 3, column 59.
    EXPECT_EQ(console_print("%s!%d", long_text.c_str(), 42), 303);
    EXPECT_EQ(cells(3, 59, 4), "x!42");
    EXPECT_EQ(cursor(), "3,63");
}

TEST_F(Console, PutCharWritesOneByteAndKeepsASplitCharacter) {
    console_put_char(0x81);
    // A lead byte alone shows nothing and leaves the cursor; it waits for its trail byte in the
    // next call.
    EXPECT_EQ(cursor(), "0,0");
    console_put_char(0xA5);
    EXPECT_EQ(text_code(0, 0), 0x2227);
    console_put_char('A' + 256);  // only the byte counts
    EXPECT_EQ(cells(0, 2, 1), "A");
}

TEST_F(Console, CellsOffTheScreenAreSafe) {
    set_text_code(25, 0, 0x41);
    // In a flat array, row 0, column 80 would be the cell at row 1, column 0, so the column needs
    // a check of its own.
    set_text_code(0, 80, 0x41);
    set_text_attribute(-1, 0, 0);
    set_text_attribute(0, -1, 0);
    EXPECT_TRUE(screen_is_blank());
    // Reading off the screen gives the same values as a blank cell.
    EXPECT_EQ(text_code(-1, 0), 0x0020);
    EXPECT_EQ(text_attribute(0, 80), plain_attribute);
}

TEST_F(Console, DirectCellsAndClear) {
    set_text_code(4, 7, 0x3021);
    set_text_attribute(4, 7, 197);
    EXPECT_EQ(text_code(4, 7), 0x3021);
    EXPECT_EQ(text_attribute(4, 7), 197);
    // The layout is row by row, here index 327, and the compositor tests write to it directly.
    EXPECT_EQ(machine().text.codes[4 * 80 + 7], 0x3021);
    console_print("\x1b[3;3;H");
    clear_text_screen();
    EXPECT_TRUE(screen_is_blank());
    EXPECT_EQ(cursor(), "2,2");  // only the console's clear moves the cursor
}

}  // namespace
