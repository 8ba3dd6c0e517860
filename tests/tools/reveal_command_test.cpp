// reveal and depth as the user runs them: files in and out, and what is said of bad ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "picture/png_file.h"
#include "program_run.h"
#include "tool_support.h"

namespace {

namespace fs = std::filesystem;

// Built from the source directory because the programs are run after a cd into a temporary
// directory, where a path relative to the tests would not lead to the samples.
const std::string samples = std::string(DOTWEAVE_SOURCE_DIR) + "/samples";

// Uses EXPECT, since gtest's ASSERT macros cannot return from a function that gives back a value.
// After a failed read the test goes on with whatever the image holds, so check the size before
// indexing into it.
RgbImage read_picture(const std::string& path) {
    RgbImage image;
    std::string error;
    EXPECT_TRUE(read_png(path, image, error)) << path << ": " << error;
    return image;
}

// Brings an 8-bit grey back to a level from 0 to 15. Levels lie 17 greys apart: 170 * 15 / 255 is
// 10, and adding 0.5 before the cast rounds greys in between to the nearest level, so 178 is still
// 10 and 179 is 11. The low byte is enough because the three channels of a grey are equal. Nothing
// checks x and y against the picture.
int level_at(const RgbImage& image, int x, int y) {
    return static_cast<int>((image.pixels[std::size_t(y) * image.width + x] & 0xFF) * 15 / 255.0 + 0.5);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// DISC: a disc at level 10 over level 0.
TEST(RevealCommand, PlaneSetsAndPngFilesGiveTheirLevels) {
    std::string dir = make_temp_dir();
    ASSERT_EQ(run_convert({"stereogram", samples + "/DISC", "-o", "planes"}, dir).exit_code, 0);
    ASSERT_EQ(run_convert({"stereogram", samples + "/DISC", "-o", "png", "--png"}, dir).exit_code, 0);
    // Three ways to name the same stereogram: the set's base name, one of its plane files, and a
    // PNG. The runs share one output name, so the exit code is asserted before the file is read;
    // otherwise a failed run would be judged by the map of the run before it.
    for (const char* input : {"planes/DISC", "planes/DISC.B1", "png/DISC.png"}) {
        ToolResult result = run_convert({"reveal", input, "-o", "depth.png"}, dir);
        ASSERT_EQ(result.exit_code, 0) << input << ": " << result.standard_error;
        EXPECT_TRUE(contains(result.standard_error, "the classic generator's 16 levels")) << result.standard_error;
        PngFacts facts = png_facts(dir + "/depth.png");
        // Colour type 0 is greyscale in the PNG header. The decoded pixels could not show this, as
        // a colour file holding equal channels reads the same.
        EXPECT_EQ(facts.colour_type, 0) << "a grey file";
        RgbImage depth = read_picture(dir + "/depth.png");
        // Asserted, not expected: level_at below would index outside a smaller picture.
        ASSERT_EQ(depth.width, 640);
        ASSERT_EQ(depth.height, 400);
        // (320, 200) is the middle of the page, inside the disc; (20, 20) is near the corner, on
        // the ground around it.
        EXPECT_EQ(level_at(depth, 320, 200), 10) << input;
        EXPECT_EQ(level_at(depth, 20, 20), 0) << input;
    }
}

TEST(RevealCommand, ViewIsTheStereogramsSize) {
    std::string dir = make_temp_dir();
    ASSERT_EQ(run_convert({"stereogram", samples + "/RINGS", "-o", ".", "--png"}, dir).exit_code, 0);
    // With --view the output is a picture to look at, not a depth map, so only its size and the
    // separation reported are held to, not its dots.
    ToolResult result = run_convert({"reveal", "RINGS.png", "--view", "-o", "view.png"}, dir);
    ASSERT_EQ(result.exit_code, 0) << result.standard_error;
    EXPECT_TRUE(contains(result.standard_error, "one far separation on (60 dots)")) << result.standard_error;
    RgbImage view = read_picture(dir + "/view.png");
    EXPECT_EQ(view.width, 640);
    EXPECT_EQ(view.height, 400);
}

// Text in, through the classic generator, and back out again.
TEST(RevealCommand, TextDepthMapThroughAStereogramComesBack) {
    std::string dir = make_temp_dir();
    const char* text = "\xE7\xAB\x8B\xE4\xBD\x93";  // "rittai", solid
    ASSERT_EQ(
        run_convert({"depth", "--text", text, "--size", "640x400", "--level", "12", "-o", "text.png"}, dir).exit_code,
        0);
    // The output in the folder "out" takes the name of its input, so text.png there is the
    // stereogram and text.png in the directory itself stays the truth to compare with.
    ASSERT_EQ(run_convert({"stereogram", "text.png", "--depth", "--png", "-o", "out"}, dir).exit_code, 0);
    ASSERT_EQ(run_convert({"reveal", "out/text.png", "-o", "back.png"}, dir).exit_code, 0);
    RgbImage truth = read_picture(dir + "/text.png"), back = read_picture(dir + "/back.png");
    int counted = 0, agreed = 0;
    // The margin of 8 keeps the probes below inside the picture: y + d reaches 391 + 8 = 399, the
    // last row. On the right the window stops earlier, leaving the last 60 columns uncompared.
    for (int y = 8; y < 392; ++y) {
        for (int x = 8; x < 580; ++x) {
            int level = level_at(truth, x, y);
            bool edge = false;
            // Looks along the row and the column in steps of 2, up to 8 dots each way, for another
            // level in the truth. Dots that close to an outline are left out, so the score is
            // taken from the flat insides and the open ground.
            for (int d = -8; d <= 8 && !edge; d += 2) {
                edge = level_at(truth, x + d, y) != level || level_at(truth, x, y + d) != level;
            }
            if (edge) continue;
            ++counted;
            // The comparison adds 1 or 0. A recovered level may be off by one: for text at level
            // 12, the levels 11 to 13 agree.
            agreed += std::abs(level_at(back, x, y) - level) <= 1;
        }
    }
    // The window has 572 * 384 = 219648 dots. Without this floor, a map with hardly a dot left to
    // count could pass the share below, as 0 >= 0.95 * 0 holds.
    ASSERT_GT(counted, 100000);
    EXPECT_GE(agreed, 0.95 * counted);
}

TEST(RevealCommand, NothingFoundWritesAFlatMapAndSaysSo) {
    std::string dir = make_temp_dir();
    // An ordinary picture of the sample, made with the png command, so there is no stereogram in
    // it to find.
    ASSERT_EQ(run_convert({"png", samples + "/DISC", "picture.png", "--scale", "2"}, dir).exit_code, 0);
    ToolResult result = run_convert({"reveal", "picture.png", "-o", "depth.png"}, dir);
    // Finding nothing is not a failure for a depth map: a file is still written, and only standard
    // error tells it from a real result.
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_TRUE(contains(result.standard_error, "picture.png: nothing found: ")) << result.standard_error;
    EXPECT_TRUE(contains(result.standard_error, "the depth map is flat")) << result.standard_error;
    RgbImage depth = read_picture(dir + "/depth.png");
    // Collecting the pixels in a set shows in one comparison that black is the only value in the
    // whole map.
    EXPECT_EQ(std::set<uint32_t>(depth.pixels.begin(), depth.pixels.end()), std::set<uint32_t>{0});

    // A view cannot fall back on something flat, so the same input now ends with exit code 1 and
    // must leave no file behind.
    result = run_convert({"reveal", "picture.png", "--view", "-o", "view.png"}, dir);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(contains(result.standard_error, "nothing to line up, nothing written")) << result.standard_error;
    EXPECT_FALSE(fs::exists(dir + "/view.png"));
}

// One call and its outcome. In the tables below, 2 goes with a command line that is refused, 1
// with a file or text that cannot be used, and 0 with a run that succeeds but remarks on
// something. The text in told need only occur somewhere in standard error.
struct BadCall {
    std::vector<std::string> arguments;
    int exit_code;
    const char* told;
};

TEST(RevealCommand, BadCallsAreRefused) {
    std::string dir = make_temp_dir();
    ASSERT_EQ(run_convert({"stereogram", samples + "/DISC", "-o", ".", "--png"}, dir).exit_code, 0);
    // The table is only data until the loop runs, so the files it names can be made after it. The
    // strip has its 20000 * 4 = 80000 zero bytes, while long.pgm is a header without pixels: its
    // refusal has to come from the stated size.
    std::vector<BadCall> calls{
        {{"reveal", "DISC.png"}, 2, "reveal needs an output file (-o FILE)"},
        {{"reveal", "-o", "x.png"}, 2, "reveal takes one stereogram"},
        {{"reveal", "DISC.png", "DISC.png", "-o", "x.png"}, 2, "reveal takes one stereogram"},
        {{"reveal", "DISC.png", "-o", "x.png", "--separation", "60"},
         2,
         "--separation must be NEAR,FAR in dots, not '60'"},
        {{"reveal", "DISC.png", "-o", "x.png", "--separation", "a,60"}, 2, "--separation must be NEAR,FAR"},
        {{"reveal", "DISC.png", "-o", "x.png", "--separation", "60,60"}, 2, "--separation needs 2 <= NEAR < FAR"},
        {{"reveal", "DISC.png", "-o", "x.png", "--separation", "1,60"}, 2, "--separation needs 2 <= NEAR < FAR"},
        {{"reveal", "DISC.png", "-o", "x.png", "--separation", "45,400"}, 0, "less than twice the far separation"},
        {{"reveal", "missing.png", "-o", "x.png"}, 1, "missing.png: no such file"},
        {{"reveal", "MISSING", "-o", "x.png"}, 1, "MISSING.B1: no such file"},
        {{"reveal", "DISC.png", "-o", "no/such/folder/x.png"}, 1, "no/such/folder/x.png: its folder does not exist"},
        {{"reveal", "DISC.png", "-o", "."}, 1, ".: is a folder, not a file"},
        {{"reveal", "DISC.png", "-o", "x.png", "--mono"}, 2, "option '--mono' does not belong to the command 'reveal'"},
        {{"reveal", "DISC.png", "-o", "./DISC.png"}, 2, "./DISC.png: would overwrite the input DISC.png"},
        {{"reveal", "SET", "-o", "SET.G1"}, 2, "SET.G1: would overwrite the input"},
        {{"reveal", "DISC.png", "-o", "locked.png"}, 1, "locked.png: is read-only"},
        // By area, not by side: a long strip is read.
        {{"reveal", "strip.pgm", "-o", "x.png"}, 0, "strip.pgm: nothing found"},
        {{"reveal", "long.pgm", "-o", "x.png"}, 1, "long.pgm: the picture is 40000x2, larger than the 32768x32768"},
    };
    { std::ofstream(dir + "/strip.pgm") << "P5 20000 4 255\n" << std::string(80000, '\0'); }
    { std::ofstream(dir + "/long.pgm") << "P5 40000 2 255\n"; }
    // Renaming the four planes gives a set called SET, whose member SET.G1 the table then names as
    // output. The input is given without an extension, so the clash only shows once the name is
    // resolved to its plane files.
    ASSERT_EQ(run_convert({"stereogram", samples + "/RINGS", "-o", "."}, dir).exit_code, 0);
    for (const char* extension : {".B1", ".R1", ".G1", ".E1"})
        fs::rename(dir + "/RINGS" + extension, dir + "/SET" + extension);
    { std::ofstream(dir + "/locked.png") << "old"; }
    // Replaces the whole mode, leaving nothing but the owner's right to read. The stream above
    // sits in its own block so that the file is closed by now.
    fs::permissions(dir + "/locked.png", fs::perms::owner_read);
    for (const BadCall& call : calls) {
        ToolResult result = run_convert(call.arguments, dir);
        std::string shown;
        // The call is spelled out in the message, since the loop's assertions share their lines
        // and would not tell which entry failed.
        for (const std::string& a : call.arguments) shown += a + " ";
        EXPECT_EQ(result.exit_code, call.exit_code) << shown << result.standard_error;
        EXPECT_TRUE(contains(result.standard_error, call.told)) << shown << result.standard_error;
    }
}

TEST(DepthCommand, TextAtItsLevelAtItsSize) {
    std::string dir = make_temp_dir();
    ToolResult result =
        run_convert({"depth", "--text", "Dotweave", "--size", "800x300", "--level", "7", "-o", "d.png"}, dir);
    ASSERT_EQ(result.exit_code, 0) << result.standard_error;
    PngFacts facts = png_facts(dir + "/d.png");
    EXPECT_EQ(facts.width, 800u);
    EXPECT_EQ(facts.height, 300u);
    EXPECT_EQ(facts.colour_type, 0);
    RgbImage depth = read_picture(dir + "/d.png");
    // Level 7 is grey 7 * 17 = 119, or 0x777777 as a pixel. Exactly two values may occur, so
    // smoothed letter edges fail the test, and so does a map without any text.
    EXPECT_EQ(std::set<uint32_t>(depth.pixels.begin(), depth.pixels.end()),
              (std::set<uint32_t>{0, 7 * 17 * 0x010101u}));

    // Without --size the map is 1920x1080.
    ASSERT_EQ(run_convert({"depth", "--text", "x", "-o", "default.png"}, dir).exit_code, 0);
    EXPECT_EQ(png_facts(dir + "/default.png").width, 1920u);
    EXPECT_EQ(png_facts(dir + "/default.png").height, 1080u);
}

TEST(DepthCommand, BadCallsAreRefusedAndNothingIsWritten) {
    std::string dir = make_temp_dir();
    // The sizes and levels include values just outside what is allowed: 0 and 16 surround the
    // levels 1 to 15. The byte FF can occur nowhere in UTF-8, and the four bytes after "smile" are
    // valid UTF-8 for U+1F600.
    std::vector<BadCall> calls{
        {{"depth", "--text", "smile \xF0\x9F\x98\x80", "-o", "x.png"},
         1,
         "--text: the fonts have no U+1F600; nothing written"},
        {{"depth", "--text", "\xFF", "-o", "x.png"}, 1, "the text is not UTF-8"},
        {{"depth", "--text", "", "-o", "x.png"}, 1, "the text has nothing to draw"},
        {{"depth", "-o", "x.png"}, 2, "depth needs a text (--text TEXT)"},
        {{"depth", "--text", "a"}, 2, "depth needs an output file (-o FILE)"},
        {{"depth", "--text", "a", "-o", "x.png", "extra"}, 2, "unexpected 'extra'"},
        {{"depth", "--text", "a", "-o", "x.png", "--size", "640"}, 2, "--size must be WIDTHxHEIGHT"},
        {{"depth", "--text", "a", "-o", "x.png", "--size", "0x400"}, 2, "--size must be WIDTHxHEIGHT"},
        {{"depth", "--text", "a", "-o", "x.png", "--size", "20000x400"}, 2, "--size must be WIDTHxHEIGHT"},
        {{"depth", "--text", "a", "-o", "x.png", "--level", "0"}, 2, "--level must be a whole number from 1 to 15"},
        {{"depth", "--text", "a", "-o", "x.png", "--level", "16"}, 2, "--level must be a whole number from 1 to 15"},
        {{"depth", "--text", "a", "-o", "no/x.png"}, 1, "no/x.png: its folder does not exist"},
    };
    for (const BadCall& call : calls) {
        ToolResult result = run_convert(call.arguments, dir);
        std::string shown;
        for (const std::string& a : call.arguments) shown += a + " ";
        EXPECT_EQ(result.exit_code, call.exit_code) << shown << result.standard_error;
        EXPECT_TRUE(contains(result.standard_error, call.told)) << shown << result.standard_error;
    }
    // One check after the loop is enough: x.png is the output of nearly all these calls, and none
    // of them may have made it.
    EXPECT_FALSE(fs::exists(dir + "/x.png"));
}

}  // namespace
