// Console output of any content onto the text screen. The screen must never hold half a
// double-byte character, the cursor stays on the screen, the same bytes split anywhere
// give the same screen (a sequence may arrive in pieces), and the screen dump works.
#include <algorithm>
#include <string_view>

#include "platform/headless/snapshot.h"
#include "platform/machine.h"
#include "platform/text/console_parser.h"
#include "platform/text/console_screen.h"
#include "scratch.h"
#include "targets.h"

namespace {

constexpr uint16_t right_half = 0x8000;

void check_screen(const TextState& t) {
    FUZZ_CHECK(t.cursor_row >= 0 && t.cursor_row < text_rows);
    FUZZ_CHECK(t.cursor_column >= 0 && t.cursor_column < text_columns);
    for (int row = 0; row < text_rows; ++row) {
        for (int column = 0; column < text_columns; ++column) {
            const uint16_t* cell = &t.codes[row * text_columns + column];
            if (cell[0] < 0x100) continue;
            if (cell[0] & right_half) {
                FUZZ_CHECK(column > 0 && cell[-1] == (cell[0] & ~right_half));
            } else {
                FUZZ_CHECK(column + 1 < text_columns && cell[1] == (cell[0] | right_half));
                ++column;
            }
        }
    }
}

bool same_screen(const TextState& a, const TextState& b) {
    return a.codes == b.codes && a.attributes == b.attributes && a.cursor_row == b.cursor_row &&
           a.cursor_column == b.cursor_column && a.cursor_shown == b.cursor_shown && a.attribute == b.attribute;
}

}  // namespace

int fuzz_console(const uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    reset_machine();
    ConsoleScreen screen;
    parse_console_bytes(machine().text.parser, bytes, screen);
    check_screen(machine().text);
    const TextState whole = machine().text;
    const int bells = machine().bells;

    // The same bytes in pieces whose lengths come from the bytes themselves.
    reset_machine();
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t piece = std::min<std::size_t>(bytes.size() - at, 1 + static_cast<uint8_t>(bytes[at]) % 7);
        parse_console_bytes(machine().text.parser, bytes.substr(at, piece), screen);
        check_screen(machine().text);
        at += piece;
    }
    FUZZ_CHECK(same_screen(machine().text, whole));
    FUZZ_CHECK(machine().bells == bells);

    std::string dump = snapshot_text(machine());
    FUZZ_CHECK(std::count(dump.begin(), dump.end(), '\n') == 2 * text_rows + 2 + 5);
    return 0;
}
