/*
 * Checks the dump of the emulated screen, both as text and as a PNG picture. Tests set up the
 * shared machine() directly, with put() writing text cells, and then compare snapshot_text() with
 * expected text or read the written picture back and look at the colours in single cells. Cells a
 * test doesn't write are expected to be plain blanks, so the expectations depend on the state the
 * FreshMachine fixture provides.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fresh_machine.h"
#include "picture/png_file.h"
#include "platform/headless/snapshot.h"
#include "platform/machine.h"
#include "platform/text/compositor.h"
#include "program_run.h"

namespace {

namespace fs = std::filesystem;

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
std::string spaces(int n) { return std::string(n, ' '); }

constexpr uint16_t jis_a = 0x2422;          // "あ"
constexpr uint16_t jis_down_mark = 0x2227;  // "▼"
// Marks the right cell of a double-byte character. Both bytes of a JIS code stay below 80h, so bit
// 15 is free for it.
constexpr uint16_t right_half = 0x8000;

// Cells are stored row by row, and nothing checks the position, so callers must stay within the
// screen. The default attribute appears in the dump as e1.
void put(int row, int column, uint16_t code, uint8_t attribute = plain_attribute) {
    machine().text.codes[row * text_columns + column] = code;
    machine().text.attributes[row * text_columns + column] = attribute;
}

std::array<uint32_t, 16> palette_of(uint32_t base) {
    std::array<uint32_t, 16> p{};
    for (uint32_t i = 0; i < 16; ++i) p[i] = base + i;
    return p;
}

using Snapshot = FreshMachine;

// Row 0 holds every kind of cell; the last cell of the screen a left half without its right.
TEST_F(Snapshot, TextMatchesTheDumpFormatToTheByte) {
    const char* first = "AB\\~";
    // The cast keeps a char from being sign-extended into the 16-bit code.
    for (int c = 0; first[c]; ++c) put(0, c, static_cast<uint8_t>(first[c]));
    put(0, 4, 0xB1);  // half-width katakana
    put(0, 10, jis_a);
    put(0, 11, jis_a | right_half);
    put(0, 20, jis_a | right_half);  // its left half was overwritten
    put(0, 21, 0x80);                // no character in CP932
    put(0, 22, 0x07);                // a control code would break the line
    put(0, 23, 0x7F7F);              // no such JIS code
    put(24, 79, jis_down_mark, 0x85);
    // These come after the put() calls, which would otherwise set the attributes back to plain.
    machine().text.attributes[0] = 0x00;
    machine().text.attributes[1] = 0x0F;
    machine().text.attributes[79] = 0xFF;
    auto& t = machine().text;
    t.cursor_row = 3;
    t.cursor_column = 7;
    t.cursor_shown = false;
    machine().graphics.visual_page = 1;
    machine().graphics.active_page = 0;
    machine().bells = 2;

    // The columns add up to 80: 5 single characters, 5 blanks, 2 for the double-byte character, 8
    // blanks, 4 question marks and 56 blanks. A double-byte character fills two cells but is
    // written once.
    std::string expected = utf8(u8"AB\\~ｱ") + spaces(5) + utf8(u8"あ") + spaces(8) + "????" + spaces(56) + "\n";
    for (int row = 1; row < 24; ++row) expected += spaces(80) + "\n";
    expected += spaces(79) + "?\n\n";
    std::string plain_row;
    for (int c = 0; c < 80; ++c) plain_row += "e1";
    // Attributes take two digits per cell: 2 cells, then 154 / 2 = 77 plain ones, then the last,
    // 80 in all.
    expected += "000f" + plain_row.substr(0, 154) + "ff\n";
    for (int row = 1; row < 24; ++row) expected += plain_row + "\n";
    expected += plain_row.substr(0, 158) + "85\n\n";
    expected += "palette: other\nvisual_page: 1\nactive_page: 0\ncursor: 3 7 hidden\nbells: 2\n";
    EXPECT_EQ(snapshot_text(machine()), expected);
}

TEST_F(Snapshot, PaletteIsNamedAfterTheRegisteredOnes) {
    // The names come from comparing the machine's palette with these two, normal first and dimmed
    // second, so they must be registered before the dumps below.
    set_snapshot_palettes(palette_of(0x010101), palette_of(0x000100));
    struct Case {
        std::array<uint32_t, 16> palette;
        const char* line;
    } cases[] = {{palette_of(0x010101), "palette: normal\n"},
                 {palette_of(0x000100), "palette: dimmed\n"},
                 {palette_of(0x000200), "palette: other\n"}};
    for (const auto& c : cases) {
        machine().graphics.palette = c.palette;
        EXPECT_NE(snapshot_text(machine()).find(c.line), std::string::npos) << c.line;
    }
    machine().text.cursor_shown = true;
    EXPECT_NE(snapshot_text(machine()).find("cursor: 0 0 shown\n"), std::string::npos);
}

// Draws a small scene, writes it as a snapshot and keeps the picture read back in png for the
// tests to examine.
class SnapshotPicture : public FreshMachine {
protected:
    // Page 1 is shown, all colour 1 (blue plane set); page 0 stays black.
    void SetUp() override {
        FreshMachine::SetUp();
        auto& g = machine().graphics;
        g.pages[1][0].fill(0xFF);
        g.palette[1] = 0x030F08;  // red 8, green 15, blue 3
        g.visual_page = 1;
        put(2, 2, 'A');
        // E0h is the plain E1h with bit 0, which shows the cell, cleared.
        put(2, 4, 'A', 0xE0);  // hidden
        put(2, 6, ' ', 0x45);  // red, reversed
        put(2, 8, jis_a);
        put(2, 9, jis_a | right_half);
        // A cursor would change the colours of its cell, and the tests compare exact sets of
        // colours.
        machine().text.cursor_shown = false;
        ASSERT_TRUE(write_snapshot(machine(), dir, "screen"));
        std::string error;
        ASSERT_TRUE(read_png(dir + "/screen.png", png, error)) << error;
        // colours_in() steps 640 pixels per row, so another size would make it read the wrong dots
        // or run past the end.
        ASSERT_EQ(png.width, 640);
        ASSERT_EQ(png.height, 400);
    }

    // The colours met in a cell's 8x16 dots.
    std::set<uint32_t> colours_in(int row, int column) const {
        std::set<uint32_t> seen;
        // Cell (2, 6) covers y 32 to 47 and x 48 to 55.
        for (int y = row * 16; y < row * 16 + 16; ++y) {
            for (int x = column * 8; x < column * 8 + 8; ++x) seen.insert(png.pixels[y * 640 + x]);
        }
        return seen;
    }

    // GoogleTest builds a new fixture object for each test, so each gets its own directory.
    std::string dir = make_temp_dir();
    RgbImage png;
};

// Palette entry 030F08h holds blue, green and red levels from 0 to 15. Each is multiplied by 17:
// red 8 gives 88h, green 15 gives FFh, blue 3 gives 33h.
constexpr uint32_t graphics_colour = 0x88FF33;
constexpr uint32_t white = 0xFFFFFF;

TEST_F(SnapshotPicture, ShowsTheComposedScreen) {
    std::vector<uint32_t> composed;
    // The machine must be unchanged since SetUp wrote the files, or this would compose a different
    // screen.
    compose_screen(machine(), composed, true);
    EXPECT_EQ(png.pixels, composed);
    EXPECT_EQ(read_file(dir + "/screen.txt"), snapshot_text(machine()));
}

TEST_F(SnapshotPicture, TextLiesOverTheShownGraphics) {
    using Colours = std::set<uint32_t>;
    EXPECT_EQ(colours_in(0, 0), Colours{graphics_colour}) << "a plain blank shows the graphics";
    EXPECT_EQ(colours_in(2, 2), (Colours{graphics_colour, white})) << "a glyph over the graphics";
    EXPECT_EQ(colours_in(2, 4), Colours{graphics_colour}) << "a hidden cell shows no glyph";
    EXPECT_EQ(colours_in(2, 6), Colours{0xFF0000}) << "a reversed blank is a solid bar";
    EXPECT_EQ(colours_in(2, 8), (Colours{graphics_colour, white})) << "left half of a double-byte character";
    EXPECT_EQ(colours_in(2, 9), (Colours{graphics_colour, white})) << "right half of a double-byte character";
}

TEST_F(SnapshotPicture, TheCursorIsDrawnWhenShown) {
    machine().text.cursor_row = 5;
    machine().text.cursor_column = 5;
    machine().text.cursor_shown = true;
    ASSERT_TRUE(write_snapshot(machine(), dir, "cursor"));
    std::string error;
    // This replaces the picture from SetUp, so colours_in() now looks at the one with the cursor.
    ASSERT_TRUE(read_png(dir + "/cursor.png", png, error)) << error;
    // Only a change is required, not a particular cursor shape; the next cell must stay untouched.
    EXPECT_NE(colours_in(5, 5), std::set<uint32_t>{graphics_colour});
    EXPECT_EQ(colours_in(5, 6), std::set<uint32_t>{graphics_colour});
}

TEST_F(Snapshot, FailsWithoutLeavingFilesWhenTheDirectoryIsMissing) {
    std::string dir = make_temp_dir();
    EXPECT_FALSE(write_snapshot(machine(), dir + "/missing", "x"));
    // An empty parent also shows that the missing directory was not created.
    EXPECT_TRUE(fs::is_empty(dir));
}

}  // namespace
