#include "main_menu_screen.h"

#include <sstream>

namespace {

constexpr int menu_right = 32;
constexpr int menu_bottom = 6;

std::string without_trailing_blanks(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Skips `cells_to_skip` cells of a UTF-8 row.
std::size_t byte_of_cell(const std::string& row, int cells_to_skip) {
    std::size_t i = 0;
    int cell = 0;
    while (i < row.size() && cell < cells_to_skip) {
        const unsigned char b = static_cast<unsigned char>(row[i]);
        int length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        cell += b < 0x80 ? 1 : 2;
        i += length;
    }
    return i;
}

}  // namespace

ProgramResult run_keys(const std::string& keys, const std::vector<std::string>& arguments,
                       const std::string& working_directory) {
    ProgramRun run;
    run.keys = keys;
    run.arguments = arguments;
    run.working_directory = working_directory;
    return run_program(run);
}

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

int cells(const std::string& text) {
    int n = 0;
    for (unsigned char b : text) {
        if (b < 0x80) n += 1;
        else if (b >= 0xC0) n += 2;   // a lead byte; continuation bytes add nothing
    }
    return n;
}

std::vector<std::string> main_menu_items_utf8() {
    return {utf8(u8"L/ 元絵ファイルを読み込む..."), utf8(u8"M/ ＲＤＳを作成する"), utf8(u8"S/ ＲＤＳを保存する..."),
            utf8(u8"O/ 作成条件を設定する..."), utf8(u8"Q/ 終了する")};
}

std::string text_at(const ProgramResult& result, const std::string& snap, int row, int column) {
    auto rows = result.text_rows(snap);
    if (rows.size() != 25) return "(no snapshot " + snap + ")";
    return without_trailing_blanks(rows[row].substr(byte_of_cell(rows[row], column)));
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

std::string main_menu_differences(const ProgramResult& result, const std::string& snap, int cursor) {
    std::string differences =
        box_differences(result, snap, 0, menu_bottom, 0, menu_right, 133, cursor < 0 ? -1 : cursor + 1);
    auto expect_text = [&](int row, const std::string& text) {
        const std::string actual = text_at(result, snap, row, 1);
        if (actual != text) differences += snap + " row " + std::to_string(row) + ": \"" + actual + "\"\n";
    };
    expect_text(0, utf8(u8" Dotweave(MS-DOS版) Ver.2.00"));
    const auto items = main_menu_items_utf8();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) expect_text(i + 1, items[i]);
    expect_text(menu_bottom, "");
    return differences;
}
