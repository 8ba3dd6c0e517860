// UTF-8 text as the program's own 16-dot glyphs: half-width ASCII and kana 8 dots wide,
// full-width JIS X 0208 characters 16 dots wide.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int glyph_height = 16;

struct TextGlyph {
    char32_t character = 0;
    const uint8_t* rows = nullptr;  // 16 rows of width / 8 bytes, leftmost dot in bit 7
    int width = 0;                  // 8 or 16
    bool full_width = false;
};

// Each line of the text (it breaks at line feeds) as glyphs, and what could not be had.
struct TextGlyphs {
    std::vector<std::vector<TextGlyph>> lines;
    std::vector<char32_t> missing;             // characters the fonts lack, each once, in order of appearance
    std::size_t bad_byte = std::string::npos;  // where the text stops being UTF-8
};

TextGlyphs text_glyphs(std::string_view utf8);

// Every character the fonts draw, in order.
std::vector<char32_t> drawn_characters();

// "U+1F600".
std::string character_name(char32_t character);
