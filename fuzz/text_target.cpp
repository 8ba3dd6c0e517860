// Text as depth: the UTF-8 decoding, the glyphs, the line breaking and the layout. Whatever the
// bytes, the decoder says where they stop being UTF-8 or gives every character a glyph or a
// name among the missing; a layout keeps every glyph once and in order, none wider than it
// says; and the rows drawn from it mark only dots inside the picture.
#include <string>
#include <vector>

#include "depth_text/text_depth_map.h"
#include "depth_text/text_glyphs.h"
#include "depth_text/text_layout.h"
#include "input_bytes.h"
#include "scratch.h"
#include "targets.h"

int fuzz_text(const uint8_t* data, std::size_t size) {
    InputBytes input(data, size);
    const int width = input.in(1, 700), height = input.in(1, 500);
    const bool wrap = input.byte() & 1;
    const std::string text = input.rest_text();
    TextGlyphs glyphs = text_glyphs(text);
    if (glyphs.bad_byte != std::string::npos) {
        FUZZ_CHECK(glyphs.bad_byte < text.size());
        return 0;
    }
    for (const auto& line : glyphs.lines) {
        for (const TextGlyph& glyph : line) {
            FUZZ_CHECK(glyph.width == 8 || glyph.width == 16);
            FUZZ_CHECK(glyph.rows != nullptr);
        }
    }
    if (!glyphs.missing.empty()) return 0;
    TextBox box = text_box(width, height);
    TextLayout layout = lay_out_text(glyphs, wrap, box.width, box.height);
    std::vector<char32_t> in_order, laid_out;
    for (const auto& line : glyphs.lines) {
        for (const TextGlyph& glyph : line) {
            if (glyph.character != U' ' && glyph.character != U'\u3000') in_order.push_back(glyph.character);
        }
    }
    for (const auto& line : layout.lines) {
        int line_width = 0;
        for (const TextGlyph& glyph : line) {
            line_width += glyph.width;
            if (glyph.character != U' ' && glyph.character != U'\u3000') laid_out.push_back(glyph.character);
        }
        FUZZ_CHECK(line_width <= layout.width);
    }
    FUZZ_CHECK(laid_out == in_order);
    if (!wrap) FUZZ_CHECK(layout.lines.size() == glyphs.lines.size());
    TextRows rows(layout, width, height);
    std::vector<uint8_t> row(static_cast<std::size_t>(width) + 1, 7);
    for (int y = -1; y <= height; y += 1 + height / 16) {
        rows.row(y, row.data(), 1);
        for (int x = 0; x < width; ++x) FUZZ_CHECK(row[x] <= 1);
        FUZZ_CHECK(row[width] == 7);
    }
    return 0;
}
