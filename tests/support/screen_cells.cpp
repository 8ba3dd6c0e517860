/*
 * Reads text screen cells back as bytes and compares whole screens, finding a cell in the code and
 * attribute arrays at row * text_columns + column. A test copies the patterned screen, runs the
 * code under test, then has the live machine compared with that copy.
 */
#include "screen_cells.h"

#include <gtest/gtest.h>

#include "platform/host/sjis.h"

std::string shown_text(const TextState& text, int row, int column, int cells) {
    std::string bytes;
    for (int c = column; c < column + cells && c < text_columns; ++c) {
        const uint16_t code = text.codes[row * text_columns + c];
        if (code & 0x8000) continue;  // right half of a double-byte character
        if (code < 0x100) {
            bytes += static_cast<char>(code);
        } else {
            // The cell holds a JIS code; the string takes the Shift-JIS form, high byte first, so
            // it compares equal to a literal.
            const uint16_t sjis = jis_to_sjis(code);
            bytes += static_cast<char>(sjis >> 8);
            bytes += static_cast<char>(sjis & 0xFF);
        }
    }
    return bytes;
}

std::string shown_text(int row, int column, int cells) { return shown_text(machine().text, row, column, cells); }

uint8_t attribute_of(const TextState& text, int row, int column) {
    return text.attributes[row * text_columns + column];
}

int row_with_attribute(int column, uint8_t attribute) {
    for (int row = 0; row < text_rows; ++row) {
        if (attribute_of(machine().text, row, column) == attribute) return row;
    }
    return -1;
}

void fill_screen_with_pattern() {
    for (int i = 0; i < text_columns * text_rows; ++i) {
        // Codes repeat every 90 cells and attributes every 256, so no pair of the two recurs
        // within 11520 cells, far more than the screen has.
        machine().text.codes[i] = static_cast<uint16_t>(0x21 + i % 90);
        machine().text.attributes[i] = static_cast<uint8_t>(i * 7);
    }
}

void expect_same_screen(const TextState& before) {
    int differing = 0;
    for (int i = 0; i < text_columns * text_rows; ++i) {
        const bool same =
            machine().text.codes[i] == before.codes[i] && machine().text.attributes[i] == before.attributes[i];
        // Only the first five differing cells are reported, so a wholly wrong screen stays
        // readable.
        if (same || ++differing > 5) continue;
        ADD_FAILURE() << "cell row " << i / text_columns << " column " << i % text_columns << ": code "
                      << machine().text.codes[i] << " attribute " << int(machine().text.attributes[i]) << ", was code "
                      << before.codes[i] << " attribute " << int(before.attributes[i]);
    }
}
