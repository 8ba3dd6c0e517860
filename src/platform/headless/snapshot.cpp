#include "snapshot.h"

#include <mutex>

#include "platform/host/sjis.h"

namespace {

struct SnapshotPalettes {
    std::mutex lock;
    bool registered = false;
    std::array<uint32_t, 16> normal{};
    std::array<uint32_t, 16> dimmed{};
};

SnapshotPalettes& snapshot_palettes() {
    static SnapshotPalettes palettes;
    return palettes;
}

std::string palette_name(const std::array<uint32_t, 16>& palette) {
    auto& p = snapshot_palettes();
    std::lock_guard<std::mutex> hold(p.lock);
    if (p.registered && palette == p.normal) return "normal";
    if (p.registered && palette == p.dimmed) return "dimmed";
    return "other";
}

// A single-byte code as CP932 reads it; ASCII is itself there (5Ch is "\", not a yen sign).
// Control codes would break the dump's lines, so they count as unconvertible.
std::string single_byte_text(uint8_t code) {
    if (code >= 0x20 && code < 0x7F) return std::string(1, static_cast<char>(code));
    if (code < 0x80) return "?";
    auto utf8 = sjis_to_utf8(std::string(1, static_cast<char>(code)));
    return utf8 ? *utf8 : "?";
}

std::string double_byte_text(uint16_t jis) {
    uint16_t sjis = jis_to_sjis(jis);
    if (sjis == 0) return "?";
    char bytes[2] = {static_cast<char>(sjis >> 8), static_cast<char>(sjis & 0xFF)};
    auto utf8 = sjis_to_utf8(std::string_view(bytes, 2));
    return utf8 ? *utf8 : "?";
}

// A double-byte character is its JIS code in the left cell and that code | 8000h in the
// right cell; the character stands for both cells. A half whose other half was overwritten
// (a window's frame written over it) shows as "?", so that every row is 80 cells.
std::string cell_text(const TextState& text, int row, int column) {
    const uint16_t* cells = &text.codes[row * text_columns];
    const uint16_t code = cells[column];
    if (code & 0x8000) {
        const bool after_its_left_half = column > 0 && cells[column - 1] == (code & 0x7FFF);
        return after_its_left_half ? "" : "?";
    }
    if (code < 0x100) return single_byte_text(static_cast<uint8_t>(code));
    const bool before_its_right_half = column + 1 < text_columns && cells[column + 1] == (code | 0x8000);
    return before_its_right_half ? double_byte_text(code) : "?";
}

std::string text_lines(const TextState& text) {
    std::string out;
    for (int row = 0; row < text_rows; ++row) {
        for (int column = 0; column < text_columns; ++column) out += cell_text(text, row, column);
        out += '\n';
    }
    return out;
}

std::string attribute_lines(const TextState& text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (int row = 0; row < text_rows; ++row) {
        for (int column = 0; column < text_columns; ++column) {
            uint8_t a = text.attributes[row * text_columns + column];
            out += hex[a >> 4];
            out += hex[a & 15];
        }
        out += '\n';
    }
    return out;
}

std::string state_lines(const Machine& m) {
    const TextState& t = m.text;
    return "palette: " + palette_name(m.graphics.palette) + "\n" +
           "visual_page: " + std::to_string(m.graphics.visual_page) + "\n" +
           "active_page: " + std::to_string(m.graphics.active_page) + "\n" + "cursor: " + std::to_string(t.cursor_row) +
           " " + std::to_string(t.cursor_column) + " " + (t.cursor_shown ? "shown" : "hidden") + "\n" +
           "bells: " + std::to_string(m.bells) + "\n";
}

}  // namespace

void set_snapshot_palettes(const std::array<uint32_t, 16>& normal, const std::array<uint32_t, 16>& dimmed) {
    auto& p = snapshot_palettes();
    std::lock_guard<std::mutex> hold(p.lock);
    p.registered = true;
    p.normal = normal;
    p.dimmed = dimmed;
}

std::string snapshot_text(const Machine& m) {
    return text_lines(m.text) + "\n" + attribute_lines(m.text) + "\n" + state_lines(m);
}
