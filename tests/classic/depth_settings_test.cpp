/*
 * Checks the two sixteen-entry palettes, the calls that program them into the machine, the colour
 * names and the reset of the depth settings. The palette tests compare the machine's palette with
 * the constant tables and ask normal_palette_on() which table was programmed last. The reset test
 * spoils the settings first, so the defaults it finds must come from the reset.
 */
#include "classic/depth_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "fresh_machine.h"
#include "platform/graphics/palettes.h"
#include "platform/machine.h"

namespace {

using Palettes = FreshMachine;

// Red goes to bits 0 to 7, green to 8 to 15 and blue to 16 to 23, so rgb(0, 0, 15) is 0x000F0000.
uint32_t rgb(uint32_t red, uint32_t green, uint32_t blue) { return red | green << 8 | blue << 16; }

TEST_F(Palettes, TablesHoldRedGreenBlueLowestFirst) {
    struct Case {
        int index;
        uint32_t normal, dimmed;
    };
    const Case cases[] = {
        {0, rgb(0, 0, 0), rgb(0, 0, 0)},  {1, rgb(0, 0, 15), rgb(0, 0, 4)},    {2, rgb(0, 15, 0), rgb(0, 4, 0)},
        {4, rgb(15, 0, 0), rgb(4, 0, 0)}, {6, rgb(15, 15, 0), rgb(4, 4, 0)},   {7, rgb(15, 15, 15), rgb(4, 4, 4)},
        {8, rgb(8, 8, 8), rgb(2, 2, 2)},  {9, rgb(0, 0, 8), rgb(0, 0, 2)},     {12, rgb(8, 0, 0), rgb(2, 0, 0)},
        {13, rgb(8, 0, 8), rgb(2, 0, 2)}, {15, rgb(12, 12, 12), rgb(3, 3, 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normal_palette[c.index], c.normal) << c.index;
        EXPECT_EQ(dimmed_palette[c.index], c.dimmed) << c.index;
    }
    EXPECT_EQ(normal_palette[1], 0x000F0000u);  // blue in the third byte
}

TEST_F(Palettes, EachCallProgramsAllSixteenEntries) {
    // An entry the call skipped would keep this filling and fail the comparison.
    machine().graphics.palette.fill(0xFFFFFFFF);
    set_dimmed_palette();
    EXPECT_EQ(machine().graphics.palette, dimmed_palette);
    EXPECT_FALSE(normal_palette_on());
    set_normal_palette();
    EXPECT_EQ(machine().graphics.palette, normal_palette);
    EXPECT_TRUE(normal_palette_on());
    set_dimmed_palette();
    set_normal_palette();
    EXPECT_EQ(machine().graphics.palette, normal_palette);
}

TEST_F(Palettes, DimmedPaletteIsShownAtStart) {
    bool on = true;
    // The flag starts as true, so the test passes only if the call in the new thread returned
    // false.
    std::thread([&] { on = normal_palette_on(); }).join();
    EXPECT_FALSE(on);
}

TEST_F(Palettes, ColourNamesFitAFourByteField) {
    for (int i = 0; i <= max_colour_index; ++i) {
        const std::size_t length = std::strlen(colour_names[i]);
        // strlen counts bytes: in a double-byte encoding one kanji gives 2 and two give 4.
        EXPECT_TRUE(length == 2 || length == 4) << i;
    }
    EXPECT_STREQ(colour_names[0], "黒");
    EXPECT_STREQ(colour_names[15], "暗白");
}

using DepthSettingsReset = FreshMachine;

TEST_F(DepthSettingsReset, GivesTheDefaults) {
    DepthSettings& s = depth_settings();
    // No entry keeps its default, as i equals 15 - i for no whole i.
    for (int i = 0; i <= max_colour_index; ++i) s.layer_palette[i] = static_cast<int8_t>(max_colour_index - i);
    s.colour_dots = 0;
    s.assist_marks = 7;
    reset_depth_settings();
    // The reset works in place, so references taken earlier stay good.
    EXPECT_EQ(&depth_settings(), &s);
    for (int i = 0; i <= max_colour_index; ++i) EXPECT_EQ(s.layer_palette[i], i);
    EXPECT_EQ(s.colour_dots, 1);
    EXPECT_EQ(s.assist_marks, 1);
}

}  // namespace
