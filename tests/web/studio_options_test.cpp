// The studio's option lines mean what render's options of the same names mean: the settings
// they make read back as the command line that makes the same picture.
#include "studio/studio_options.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected string is what picture_options writes from the settings read, so values come back
// in one normal form: 6.4cm is 6.4 / 2.54 = 2.5196850393700787in, 2/5 is 0.4, gray is grey, and
// guides=top is the bare --guides. The whole string is compared, so the order of the options
// counts too. The input itself is not part of it.
TEST(StudioOptions, LinesReadBackAsRenderOptions) {
    // The first case shows what is filled in when nothing is asked for: 96 dpi, 2.5in, a depth of
    // a third, oversample 1 and colour dots. A given separation takes the place of dpi, eye-sep
    // and depth, and colours or a pattern leave out --dots, while a texture keeps it. The seed
    // 18446744073709551615 is 2^64 - 1, the largest a 64-bit unsigned number holds.
    const std::pair<const char*, const char*> cases[] = {
        {"input=a.png\nseed=7",
         "render --dpi 96 --eye-sep 2.5in --depth 0.3333333333333333 --oversample 1 --dots colour --seed 7"},
        {"input=a.png\nsize=800x450\ndots=bw\ndensity=0.3\nguides=top\nseed=1",
         "render --dpi 96 --eye-sep 2.5in --depth 0.3333333333333333 --size 800x450 --oversample 1 --dots bw "
         "--density 0.3 --guides --seed 1"},
        {"input=a.png\nseparation=40,90\noversample=8\ndots=gray\nclassic=1\ncross=1\nguides=inside\nseed="
         "18446744073709551615",
         "render --separation 40,90 --oversample 8 --dots grey --classic --cross --guides=inside --seed "
         "18446744073709551615"},
        {"input=a.png\ndpi=72\neye-sep=6.4cm\ndepth=2/5\npattern=tile.png\npattern-scale=1.5\nseed=0",
         "render --dpi 72 --eye-sep 2.5196850393700787in --depth 0.4 --oversample 1 --pattern tile.png "
         "--pattern-scale 1.5 --seed 0"},
        {"input=a.png\ncolours=#ff0000,#00ff80\ndot-size=3\ntileable=1\nseed=4",
         "render --dpi 96 --eye-sep 2.5in --depth 0.3333333333333333 --oversample 1 --colours #ff0000,#00ff80 "
         "--dot-size 3 --tileable --seed 4"},
        {"input=a.png\ndpi=300,150\ntexture=skin.png\ntexture-background=#102030\nstart=centre\nguides=bottom\n"
         "guide-size=12\nseed=3",
         "render --dpi 300,150 --eye-sep 2.5in --depth 0.3333333333333333 --oversample 1 --texture skin.png "
         "--texture-background #102030 --dots colour --start centre --guides=bottom --guide-size 12 --seed 3"},
        {"input=a.png\npattern=tile.png\npattern-fit=1\nstart=left\nseed=5",
         "render --dpi 96 --eye-sep 2.5in --depth 0.3333333333333333 --oversample 1 --pattern tile.png --pattern-fit "
         "--start left --seed 5"},
        {"input=a.png\ncolours=palette.png\nseed=6",
         "render --dpi 96 --eye-sep 2.5in --depth 0.3333333333333333 --oversample 1 --colours palette.png --seed 6"},
        // A flag set to 0 is the flag not given; an empty line is nothing.
        {"input=a.png\n\nclassic=0\ncross=0\nguides=none\nseed=2",
         "render --dpi 96 --eye-sep 2.5in --depth 0.3333333333333333 --oversample 1 --dots colour --seed 2"},
    };
    for (const auto& [lines, options] : cases) {
        // A fresh record for each case, so that no setting is carried over from the case before.
        StudioOptions o;
        EXPECT_EQ(read_studio_options(lines, o), "") << lines;
        EXPECT_EQ(picture_options(o.settings), options) << lines;
    }
}

// In the C++ literal, \\n is a backslash and the letter n, which become a line break inside the
// text; the plain \n after it ends the option line. A text is enough without any input.
TEST(StudioOptions, TextAndItsLineBreaks) {
    StudioOptions o;
    EXPECT_EQ(read_studio_options("text=one\\ntwo\nlevel=9", o), "");
    EXPECT_EQ(o.text, "one\ntwo");
    EXPECT_EQ(o.level, 9);
    EXPECT_FALSE(o.lines);
    EXPECT_EQ(read_studio_options("text=one two\nlines=1", o), "");
    EXPECT_TRUE(o.lines);
}

// Problems name the option with render's dashes and quote the value as given. Several values stand
// just past a limit: oversample 9 fails where 8 is read above. A pair fails when either half does,
// as 300,0 shows.
TEST(StudioOptions, RefusedAsRenderRefusesThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"input=a.png\nsize=0x10", "--size cannot be '0x10'"},
        {"input=a.png\nsize=32769x10", "--size cannot be '32769x10'"},
        {"input=a.png\noversample=9", "--oversample cannot be '9'"},
        {"input=a.png\ndensity=1.5", "--density cannot be '1.5'"},
        {"input=a.png\ndepth=1", "--depth cannot be '1'"},
        {"input=a.png\ndpi=-3", "--dpi cannot be '-3'"},
        {"input=a.png\ndpi=0x10", "--dpi cannot be '0x10'"},
        {"input=a.png\neye-sep=3ft", "--eye-sep cannot be '3ft'"},
        {"input=a.png\ndots=red", "--dots cannot be 'red'"},
        {"input=a.png\nseed=-1", "--seed cannot be '-1'"},
        {"input=a.png\nlevel=16", "--level cannot be '16'"},
        {"input=a.png\ndot-size=257", "--dot-size cannot be '257'"},
        {"input=a.png\ncolours=#ff00", "--colours cannot be '#ff00'"},
        {"input=a.png\ndpi=300,", "--dpi cannot be '300,'"},
        {"input=a.png\ndpi=300,0", "--dpi cannot be '300,0'"},
        {"input=a.png\nstart=middle", "--start cannot be 'middle'"},
        {"input=a.png\nguides=below", "--guides cannot be 'below'"},
        {"input=a.png\nguide-size=1", "--guide-size cannot be '1'"},
        {"input=a.png\nguide-size=1025", "--guide-size cannot be '1025'"},
        {"input=a.png\ntexture-background=#12345", "--texture-background cannot be '#12345'"},
        {"input=a.png\ncolours=", "--colours cannot be ''"},
        {"input=a.png\nwobble=1", "--wobble is not an option of render"},
        {"seed=1", "no depth map and no text"},
    };
    for (const auto& [lines, problem] : cases) {
        StudioOptions o;
        EXPECT_EQ(read_studio_options(lines, o), problem) << lines;
    }
    StudioOptions o;
    // Both numbers of 1,90 can be read, but 1 is under the 2 dots needed. Only a part of the
    // message is looked for, so its other words may change without failing this test.
    EXPECT_NE(read_studio_options("input=a.png\nseparation=1,90", o).find("less than 2 dots apart"), std::string::npos);
}

}  // namespace
