/*
 * Checks, dot by dot, the picture that compose_screen makes from the machine's graphics pages,
 * palette and text cells. A test first draws or writes cells into the shared machine(), then calls
 * compose for a snapshot, and last compares dots of that snapshot. A snapshot doesn't follow later
 * changes, so a test that alters the state has to compose again. Expected glyph dots come from the
 * font functions themselves, which means these tests mostly prove place, colour and layering; the
 * shapes of the yen sign and the empty box are checked separately.
 */
#include "platform/text/compositor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fresh_machine.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"
#include "platform/text/font.h"

namespace {

constexpr uint32_t white = 0xFFFFFF;
// Without the visible bit a cell shows no glyph; the reverse bit swaps lit and unlit dots
// afterwards, so the two work independently.
constexpr uint8_t visible = 0x01, reverse = 0x04;
// The colour sits in the top three bits: 0x20 blue, 0x40 red, 0x80 green. White is the three
// together, 0xE0, and with the visible bit it is 0xE1.
constexpr uint8_t red_text = 0x40 | visible, green_text = 0x80 | visible, white_text = 0xE0 | visible;

struct Screen {
    std::vector<uint32_t> pixels;
    // Dots are stored row by row without padding; x and y are not checked and must lie on the
    // screen.
    uint32_t at(int x, int y) const { return pixels[y * screen_width + x]; }
};

Screen compose(bool cursor_visible_now = false) {
    Screen s;
    compose_screen(machine(), s.pixels, cursor_visible_now);
    return s;
}

// Writes straight into the flat arrays without a range check, so row and column must be on the
// screen. A double-byte character needs two calls, the second with 0x8000 added to the code.
void put_cell(int row, int column, uint16_t code, uint8_t attribute) {
    machine().text.codes[row * text_columns + column] = code;
    machine().text.attributes[row * text_columns + column] = attribute;
}

// Colour 9 everywhere on page 0, shown as a level no text colour has.
void grey_background() {
    // Level 5 in each channel becomes 5 * 17 = 85 = 0x55, the `background` value below. Text
    // channels are either 0 or 0xFF, so a dot of this grey can only be graphics showing through.
    gk_remap_palette(9, 0x00050505);
    gk_set_color(9);
    gk_rectangle(3, 0, 0, 639, 399);
}
constexpr uint32_t background = 0x555555;

// Compares the 8x16 dots of a cell with a glyph: set dots `on`, the others `off`.
void expect_cell(const Screen& s, int row, int column, const uint8_t* rows, int stride, uint32_t on, uint32_t off) {
    // The stride is the number of bytes per glyph row: 1 for a half-width glyph, 2 for a
    // full-width one, whose right half starts one byte further on.
    for (int r = 0; r < 16; ++r)
        for (int d = 0; d < 8; ++d) {
            // Bit 7 is the leftmost dot: d = 0 tests 0x80, d = 7 tests 0x01.
            const bool set = rows[r * stride] & (0x80 >> d);
            ASSERT_EQ(s.at(column * 8 + d, row * 16 + r), set ? on : off)
                << "cell " << row << "," << column << " glyph row " << r << " dot " << d;
        }
}

void expect_solid_cell(const Screen& s, int row, int column, uint32_t colour) {
    const uint8_t solid[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    expect_cell(s, row, column, solid, 1, colour, colour);
}

using Compositor = FreshMachine;

TEST_F(Compositor, PaletteLevelsAreScaledBySeventeen) {
    // The entry holds blue, green, red from high to low, the result red, green, blue. For 0x080402
    // red is 2 * 17 = 0x22, green 4 * 17 = 0x44 and blue 8 * 17 = 0x88, giving 0x224488.
    struct Case {
        uint32_t entry, rgb;
    } cases[] = {{0x000000, 0x000000}, {0x0F0F0F, 0xFFFFFF}, {0x00000F, 0xFF0000}, {0x000F00, 0x00FF00},
                 {0x0F0000, 0x0000FF}, {0x080402, 0x224488}, {0x0C0C0C, 0xCCCCCC}};
    for (const auto& c : cases) EXPECT_EQ(palette_rgb(c.entry), c.rgb) << std::hex << c.entry;
}

TEST_F(Compositor, ShowsTheVisualPageThroughThePalette) {
    // No video mode is set: the screen shows what page 0 holds all the same.
    gk_set_color(4);
    gk_rectangle(3, 100, 100, 100, 100);
    // The same dot gets another colour on page 1, so the first picture is red only if it follows
    // the visual page and not the active one.
    gk_set_active_page(1);
    gk_set_color(10);
    gk_rectangle(3, 100, 100, 100, 100);
    Screen s = compose();
    EXPECT_EQ(s.pixels.size(), std::size_t(screen_width * screen_height));
    EXPECT_EQ(s.at(100, 100), 0xFF0000u);  // standard red
    EXPECT_EQ(s.at(101, 100), 0x000000u);

    gk_set_visual_page(1);
    // Remapping after the drawing shows that the palette is applied when the picture is composed:
    // red 3, green 2, blue 1 give 0x332211.
    gk_remap_palette(10, 0x00010203);
    s = compose();
    EXPECT_EQ(s.at(100, 100), 0x332211u);
}

TEST_F(Compositor, TextColoursComeFromTheAttributeBits) {
    grey_background();
    struct Case {
        uint8_t attribute;
        uint32_t rgb;
    } cases[] = {{0x21, 0x0000FF}, {0x41, 0xFF0000}, {0x81, 0x00FF00}, {0xA1, 0x00FFFF},
                 {0xC1, 0xFFFF00}, {0x61, 0xFF00FF}, {0xE1, 0xFFFFFF}, {0x01, 0x000000}};
    for (const auto& c : cases) {
        put_cell(0, 0, 'A', c.attribute);
        // Visible black text, attribute 0x01, still has to cover the grey, which tells it apart
        // from a hidden cell.
        expect_cell(compose(), 0, 0, half_width_glyph('A'), 1, c.rgb, background);
    }
}

TEST_F(Compositor, TextLiesOverTheGraphics) {
    grey_background();
    put_cell(2, 3, 'A', white_text);
    Screen s = compose();
    expect_cell(s, 2, 3, half_width_glyph('A'), 1, white, background);
    // A plain blank shows the graphics through.
    expect_cell(s, 2, 4, half_width_glyph(' '), 1, white, background);
    EXPECT_EQ(s.at(0, 0), background);
}

TEST_F(Compositor, ReverseInvertsTheCellAndHiddenCellsShowNoGlyph) {
    grey_background();
    put_cell(5, 10, ' ', green_text | reverse);
    put_cell(5, 11, 'A', green_text | reverse);
    put_cell(5, 12, 'A', 0x80);            // hidden
    put_cell(5, 13, 'A', 0x80 | reverse);  // hidden and reversed: a solid bar
    Screen s = compose();
    expect_solid_cell(s, 5, 10, 0x00FF00);
    // The colours are swapped in the call: the glyph's set dots let the graphics through and the
    // rest of the cell is green.
    expect_cell(s, 5, 11, half_width_glyph('A'), 1, background, 0x00FF00);
    expect_solid_cell(s, 5, 12, background);
    expect_solid_cell(s, 5, 13, 0x00FF00);
}

TEST_F(Compositor, ByteFiveCShowsAsYen) {
    put_cell(0, 0, 0x5C, white_text);
    Screen s = compose();
    expect_cell(s, 0, 0, half_width_glyph(0x5C), 1, white, 0);
    // The yen sign's two bars, where a backslash has none.
    int bar_rows = 0;
    for (int r = 0; r < 16; ++r) {
        int dots = 0;
        for (int d = 0; d < 8; ++d) dots += s.at(d, r) == white;
        // A row counts as a bar when at least 5 of its 8 dots are lit, which the slanting strokes
        // alone don't reach.
        bar_rows += dots >= 5;
    }
    EXPECT_EQ(bar_rows, 2);
}

TEST_F(Compositor, DoubleByteCharacterSpansTwoCellsEachWithItsAttribute) {
    const uint16_t ritsu = 0x4E29;  // 立
    const uint8_t* glyph = full_width_glyph(ritsu);
    ASSERT_NE(glyph, nullptr);
    grey_background();
    put_cell(10, 40, ritsu, red_text);
    // The right half carries 0x8000 with the same code. Giving it another colour and reverse
    // proves that the halves don't share the left cell's attribute.
    put_cell(10, 41, ritsu | 0x8000, green_text | reverse);
    Screen s = compose();
    expect_cell(s, 10, 40, glyph, 2, 0xFF0000, background);
    expect_cell(s, 10, 41, glyph + 1, 2, background, 0x00FF00);
}

TEST_F(Compositor, CodesWithoutGlyphShowAnEmptyBox) {
    // These two checks guard the test itself: should the font gain one of these glyphs, another
    // code is needed here.
    ASSERT_EQ(half_width_glyph(0x80), nullptr);
    ASSERT_EQ(full_width_glyph(0x2F21), nullptr);
    put_cell(0, 0, 0x80, white_text);
    put_cell(0, 2, 0x2F21, white_text);
    put_cell(0, 3, 0x2F21 | 0x8000, white_text);
    put_cell(0, 5, 0x7F7F, white_text);  // not a JIS code at all
    Screen s = compose();
    // `row` is a dot row on the screen, so this works for cells of text row 0 only.
    auto lit = [&](int column, int dot, int row) { return s.at(column * 8 + dot, row) == white; };
    // Half-width: an outline inside the cell, its inside empty.
    for (int d = 1; d <= 6; ++d) EXPECT_TRUE(lit(0, d, 1) && lit(0, d, 14)) << d;
    for (int r = 1; r <= 14; ++r) EXPECT_TRUE(lit(0, 1, r) && lit(0, 6, r)) << r;
    for (int r = 2; r <= 13; ++r)
        for (int d = 2; d <= 5; ++d) EXPECT_FALSE(lit(0, d, r)) << r << "," << d;
    for (int d = 0; d < 8; ++d) EXPECT_FALSE(lit(0, d, 0) || lit(0, d, 15)) << d;
    // Double-byte: one box across both cells, open at the seam.
    for (int x = 1; x <= 14; ++x) EXPECT_TRUE(s.at(16 + x, 1) == white && s.at(16 + x, 14) == white) << x;
    for (int r = 2; r <= 13; ++r) {
        EXPECT_TRUE(s.at(17, r) == white && s.at(30, r) == white) << r;
        // x = 23 and 24 are the last dot of the left cell and the first of the right one.
        EXPECT_FALSE(s.at(23, r) == white || s.at(24, r) == white) << r;
    }
    int dots = 0;
    for (int r = 0; r < 16; ++r)
        for (int d = 0; d < 8; ++d) dots += lit(5, d, r);
    EXPECT_GT(dots, 0);
}

TEST_F(Compositor, CursorIsAWhiteBarOverTheCellsLastTwoRows) {
    grey_background();
    put_cell(7, 20, 'A', red_text);
    machine().text.cursor_row = 7;
    machine().text.cursor_column = 20;
    machine().text.cursor_shown = true;
    const uint8_t* a = half_width_glyph('A');
    Screen s = compose(true);
    for (int r = 0; r < 16; ++r)
        for (int d = 0; d < 8; ++d) {
            // The cell's top left dot is (20 * 8, 7 * 16) = (160, 112). Rows 14 and 15 are white
            // whatever the glyph or its colour has there.
            const uint32_t want = r >= 14 ? white : (a[r] & (0x80 >> d)) ? 0xFF0000u : background;
            ASSERT_EQ(s.at(160 + d, 112 + r), want) << r << "," << d;
        }
    // Off in the blink phase, and when the cursor is hidden.
    expect_cell(compose(false), 7, 20, a, 1, 0xFF0000, background);
    machine().text.cursor_shown = false;
    expect_cell(compose(true), 7, 20, a, 1, 0xFF0000, background);
}

}  // namespace
