/*
 * Cuts text out of snapshot rows by screen cell rather than by byte, and lists the attribute cells
 * of a rectangle that are not as expected. Differences come back as text, so a test compares with
 * an empty string and a failure names the cells.
 */
#include "snapshot_text.h"

#include <sstream>

namespace {

// The byte where cell `cell_index` of a UTF-8 row begins (the row's end if it has fewer).
std::size_t byte_of_cell(const std::string& row, int cell_index) {
    std::size_t i = 0;
    int cell = 0;
    while (i < row.size() && cell < cell_index) {
        const unsigned char b = static_cast<unsigned char>(row[i]);
        // The lead byte gives the length: a three-byte kana moves i by 3 and cell by 2. An index
        // inside a double-width character therefore gives the byte after it.
        const int length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        cell += b < 0x80 ? 1 : 2;
        i += length;
    }
    return i;
}

}  // namespace

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

int cells(const std::string& text) {
    int n = 0;
    for (unsigned char b : text) {
        if (b < 0x80) n += 1;
        else if (b >= 0xC0) n += 2;  // a lead byte; continuation bytes add nothing
    }
    return n;
}

std::string cells_at(const ProgramResult& result, const std::string& snap, int row, int column, int count) {
    const auto rows = result.text_rows(snap);
    // The message fails the caller's comparison visibly, where indexing a short list would run
    // past its end.
    if (rows.size() != 25) return "(no snapshot " + snap + ")";
    const std::string& text = rows[row];
    const std::size_t start = byte_of_cell(text, column);
    std::string cut = text.substr(start, byte_of_cell(text, column + count) - start);
    // For an all-blank cut the search gives npos, and npos + 1 wraps to 0, so everything is
    // erased.
    cut.erase(cut.find_last_not_of(' ') + 1);
    return cut;
}

std::string text_at(const ProgramResult& result, const std::string& snap, int row, int column) {
    return cells_at(result, snap, row, column, 80 - column);
}

std::string box_differences(const ProgramResult& result, const std::string& snap, int top, int bottom, int left,
                            int right, int frame, int highlighted_row) {
    std::ostringstream out;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            const bool ring = row == top || row == bottom || column == left || column == right;
            const int expected = ring ? frame : row == highlighted_row ? 197 : 225;
            const int actual = result.attribute_at(snap, row, column);
            if (actual != expected) out << snap << " row " << row << " column " << column << ": " << actual << "\n";
        }
    }
    return out.str();
}

std::string no_window_differences(const ProgramResult& result, const std::string& snap) {
    // With frame 225 the ring is expected to look like the inner area.
    return box_differences(result, snap, 0, 24, 0, 79, 225);
}
