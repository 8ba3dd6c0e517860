// Which glyph each character takes, and what is said of those the fonts lack.
#include <gtest/gtest.h>

#include <cstring>

#include "depth_text/text_glyphs.h"
#include "platform/text/font.h"

namespace {

// One text of a single character with the glyph expected for it; width is in dots, 8 for the
// half-width font and 16 for the full-width one.
struct GlyphCase {
    const char* text;
    char32_t character;
    int width;
    const uint8_t* rows;  // the font's own glyph
};

TEST(TextGlyphs, EachCharacterTakesItsGlyph) {
    std::vector<GlyphCase> cases{
        {"A", U'A', 8, half_width_glyph('A')},
        {" ", U' ', 8, half_width_glyph(' ')},
        {"\xEF\xBD\xB1", U'\uFF71', 8, half_width_glyph(0xB1)},     // half-width katakana a
        {"\xC2\xA5", U'\u00A5', 8, half_width_glyph(0x5C)},         // the yen sign is JIS X 0201's 5Ch
        {"\xE3\x81\x82", U'\u3042', 16, full_width_glyph(0x2422)},  // hiragana a
        {"\xE6\xBC\xA2", U'\u6F22', 16, full_width_glyph(0x3441)},  // a kanji (kan)
        {"\xEF\xBC\xA1", U'\uFF21', 16, full_width_glyph(0x2341)},  // full-width A
        {"\xE3\x80\x80", U'\u3000', 16, full_width_glyph(0x2121)},  // ideographic space
        {"\\", U'\\', 16, full_width_glyph(0x2140)},                // not the yen sign
    };
    for (const GlyphCase& c : cases) {
        TextGlyphs glyphs = text_glyphs(c.text);
        ASSERT_EQ(glyphs.lines.size(), 1u) << c.text;
        ASSERT_EQ(glyphs.lines[0].size(), 1u) << c.text;
        const TextGlyph& glyph = glyphs.lines[0][0];
        // A lookup that found nothing would otherwise compare equal to a glyph with null rows.
        ASSERT_NE(c.rows, nullptr) << c.text;
        EXPECT_EQ(glyph.character, c.character) << c.text;
        EXPECT_EQ(glyph.width, c.width) << c.text;
        // Compares addresses, not bitmaps: the glyph has to point at the font's own rows.
        EXPECT_EQ(glyph.rows, c.rows) << c.text;
    }
}

TEST(TextGlyphs, CharactersTheFontsLackAreNamedOnceEach) {
    // The literal is split before "b", which is a hex digit and would be read as part of the
    // escape before it.
    TextGlyphs glyphs = text_glyphs(
        "a\xF0\x9F\x98\x80"
        "b\xE2\x98\x83\xF0\x9F\x98\x80\x07");  // a, U+1F600, b, U+2603, U+1F600, bell
    // Listed in the order they first appear, the second U+1F600 left out. A control code such as
    // the bell counts as missing too, and only a and b end up on the line.
    ASSERT_EQ(glyphs.missing.size(), 3u);
    EXPECT_EQ(character_name(glyphs.missing[0]), "U+1F600");
    EXPECT_EQ(character_name(glyphs.missing[1]), "U+2603");
    EXPECT_EQ(character_name(glyphs.missing[2]), "U+0007");
    ASSERT_EQ(glyphs.lines.size(), 1u);
    EXPECT_EQ(glyphs.lines[0].size(), 2u);
}

TEST(TextGlyphs, LineFeedsStartLines) {
    TextGlyphs glyphs = text_glyphs("ab\ncd\r\n\ne");
    // The carriage return adds no glyph, and the empty line between the two line feeds is kept.
    ASSERT_EQ(glyphs.lines.size(), 4u);
    EXPECT_EQ(glyphs.lines[0].size(), 2u);
    EXPECT_EQ(glyphs.lines[1].size(), 2u);
    EXPECT_EQ(glyphs.lines[2].size(), 0u);
    EXPECT_EQ(glyphs.lines[3].size(), 1u);
}

TEST(TextGlyphs, WhereTextStopsBeingUtf8) {
    struct Case {
        const char* text;
        std::size_t bad_byte;
    };
    // The index counts from 0 and names the first byte of the bad sequence, not the byte where
    // reading failed: a character cut short after E3 81 gives 0. Overlong forms, surrogates and
    // values above U+10FFFF are bad as well.
    for (Case c :
         {Case{"ab\xFF", 2}, Case{"\xC3", 0}, Case{"x\xC0\xAF", 1}, Case{"\xED\xA0\x80", 0}, Case{"\xE3\x81", 0},
          Case{"\x80", 0}, Case{"\xF4\x90\x80\x80", 0}, Case{"ok\xE3\x81\x82", std::string::npos}}) {
        EXPECT_EQ(text_glyphs(c.text).bad_byte, c.bad_byte) << c.text;
    }
}

}  // namespace
