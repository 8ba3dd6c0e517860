// dotweave-convert as the user runs it: PNG files in and out, stereograms in batch, and
// every input that cannot be read or output that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <zlib.h>

#include "picture/png_file.h"
#include "platform/machine.h"
#include "program_run.h"
#include "tool_support.h"

namespace {

namespace fs = std::filesystem;

// One picture is a set of four files, one bit of the 4-bit index per dot in each, so a 640 x 400
// page takes 640 * 400 / 8 = 32000 bytes per file.
const char* const extensions[] = {".B1", ".R1", ".G1", ".E1"};

// Level 0 around a raised box at level 10 and a box at level 3 on the right.
int map_grey(int x, int y) {
    // The greys are whole multiples of 17 (255 / 15), so they turn into levels without rounding:
    // 170 * 15 / 255 = 10 and 51 * 15 / 255 = 3.
    if (x >= 180 && x < 400 && y >= 100 && y < 300) return 170;
    if (x >= 470 && x < 600 && y >= 60 && y < 340) return 51;
    return 0;
}

// Multiplying before dividing matters in integer arithmetic: 170 / 255 * 15 would be 0.
int map_level(int x, int y) { return map_grey(x, y) * 15 / 255; }

// Turns a PNG back into indices by looking each colour up in the normal palette. An unreadable
// file gives an empty page, which then differs from the expected one and fails the caller's
// comparison. The image must hold at least the screen size times `scale`, as the size is not
// checked here.
IndexPage indices_of_png(const std::string& path, int scale) {
    RgbImage image;
    std::string error;
    if (!read_png(path, image, error)) return {};
    std::vector<uint32_t> palette = normal_palette_rgb();
    IndexPage page(screen_width * screen_height);
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            // Reads only the top left pixel of each scale x scale block: at scale 2, dot (3, 5)
            // comes from pixel (6, 10), which is element 10 * 1280 + 6 = 12806.
            uint32_t rgb = image.pixels[std::size_t(y * scale) * image.width + x * scale];
            // A colour outside the palette gives palette.size(), one past the last index, so it
            // cannot pass for a real one.
            auto index = std::find(palette.begin(), palette.end(), rgb) - palette.begin();
            page[y * screen_width + x] = static_cast<uint8_t>(index);
        }
    }
    return page;
}

// Where the source is flat at level d over the dots that plan dot x, that dot repeats the
// dot 60 - d to its left. Not checked: the band at the left edge, which starts with new
// dots, and the rows of the assist marks. Returns the dots checked; failures are reported.
int check_repeats(const IndexPage& stereogram, const std::function<int(int, int)>& level_at) {
    int checked = 0, wrong = 0;
    for (int y = 0; y < screen_height; ++y) {
        // These 16 rows hold the assist marks, whose dots do not follow the repeat rule.
        if (y >= 192 && y <= 207) continue;
        // Clearing the lowest bit makes rows 100 and 101 both look up the level at row 100.
        int upper = y & ~1;  // the generator reads the upper line of each line pair
        // 62 is the first x whose look-back stays on the page at level 0: 62 - 60 - 2 = 0. Higher
        // levels look back less far, so they stay inside too.
        for (int x = 62; x < screen_width; ++x) {
            int d = level_at(x, upper), distance = 60 - d;
            bool flat = true;
            // The level must hold from two dots left of the repeated dot up to x itself. Near a
            // box edge the distance changes on the way, so such dots are skipped and not counted.
            for (int k = x - distance - 2; k <= x && flat; ++k) flat = level_at(k, upper) == d;
            if (!flat) continue;
            ++checked;
            // `wrong` goes up only on a mismatch, and only the first five are printed, so a broken
            // picture does not flood the log. A wrong dot still counts as checked.
            if (stereogram[y * screen_width + x] != stereogram[y * screen_width + x - distance] && ++wrong <= 5) {
                ADD_FAILURE() << "dot (" << x << ", " << y << ") at level " << d << " does not repeat";
            }
        }
    }
    // The count lets the caller see that the check had something to do; with no flat dots it would
    // pass without testing anything.
    return checked;
}

// A space follows each name, the last one too, so expected strings must end in a space. They list
// names in byte order, with capitals before small letters.
std::string directory_listing(const std::string& directory) {
    std::string text;
    for (const std::string& name : names_in(directory)) text += name + " ";
    return text;
}

// Follows one map through the three commands, each reading what the one before wrote. The runs use
// ASSERT because a failed step leaves nothing for the next to read.
TEST(ConvertProgram, GreyDepthMapToPlanesToStereogramToPng) {
    std::string dir = make_temp_dir();
    write_grey_png(dir + "/map.png", 640, 400, map_grey);

    ASSERT_EQ(run_convert({"planes", "map.png", "MAP"}, dir).exit_code, 0);
    IndexPage source = read_plane_set(dir + "/MAP");
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(source, index_page(map_level)) << "a depth map is drawn in index = level";

    // Naming one plane stands for the whole set, and the output takes the base name MAP inside the
    // folder given with -o.
    ASSERT_EQ(run_convert({"stereogram", "MAP.B1", "-o", "out"}, dir).exit_code, 0);
    IndexPage stereogram = read_plane_set(dir + "/out/MAP");
    EXPECT_EQ(stereogram, generated_stereogram(source, DepthSettings{}));

    ASSERT_EQ(run_convert({"png", "out/MAP", "stereo.png", "--scale", "2"}, dir).exit_code, 0);
    PngFacts facts = png_facts(dir + "/stereo.png");
    EXPECT_EQ(facts.width, 1280u);
    EXPECT_EQ(facts.height, 800u);
    EXPECT_EQ(facts.colour_type, 3) << "indexed";
    EXPECT_EQ(facts.bit_depth, 4);
    EXPECT_EQ(facts.palette, normal_palette_rgb());
    IndexPage shown = indices_of_png(dir + "/stereo.png", 2);
    // The picture must survive the doubling and the palette lookup dot for dot, so the repeat
    // check below really tests the generated stereogram.
    EXPECT_EQ(shown, stereogram);
    // At most (640 - 62) * (400 - 16) = 221952 dots can be checked; the lower bound makes sure
    // that the two boxes leave most of them flat.
    EXPECT_GT(check_repeats(shown, map_level), 150000);

    // Straight from the PNG to a PNG stereogram: the same dots.
    ASSERT_EQ(run_convert({"stereogram", "--png", "map.png", "-o", "direct"}, dir).exit_code, 0);
    // No --scale was given, so one pixel is one dot here.
    EXPECT_EQ(indices_of_png(dir + "/direct/map.png", 1), stereogram);
    // With --png only the picture may appear, with no plane files left beside it.
    EXPECT_EQ(directory_listing(dir + "/direct"), "map.png ");
}

TEST(ConvertProgram, PaletteColoursKeepTheirIndicesBothWays) {
    std::string dir = make_temp_dir();
    // Blocks of 40 x 100 dots, shifted by one index per band, so all 16 indices occur: the dot at
    // (600, 0) has index 15, and the one at (600, 100) has (15 + 1) % 16 = 0.
    IndexPage stripes = index_page([](int x, int y) { return (x / 40 + y / 100) % 16; });
    write_plane_set(dir + "/STRIPES", stripes);
    ASSERT_EQ(run_convert({"png", "STRIPES.B1", "stripes.png"}, dir).exit_code, 0);
    EXPECT_EQ(png_facts(dir + "/stripes.png").width, 640u);
    ASSERT_EQ(run_convert({"planes", "stripes.png", "BACK"}, dir).exit_code, 0);
    EXPECT_EQ(read_plane_set(dir + "/BACK"), stripes);
    // The same picture in half size is doubled back to the full screen.
    RgbImage half{320, 200, std::vector<uint32_t>(320 * 200)};
    std::vector<uint32_t> palette = normal_palette_rgb();
    // Taking every second dot loses nothing, as the blocks have even sides that start on even
    // dots; doubling must therefore give back exactly `stripes`.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) half.pixels[y * 320 + x] = palette[stripes[(2 * y) * 640 + 2 * x]];
    ASSERT_TRUE(write_rgb_png(dir + "/half.png", half));
    ASSERT_EQ(run_convert({"planes", "half.png", "HALF"}, dir).exit_code, 0);
    EXPECT_EQ(read_plane_set(dir + "/HALF"), stripes);
}

// Black, white and the two greys are palette colours as well as depths: colours unless asked.
TEST(ConvertProgram, ABlackAndWhiteMapIsReadAsColoursUnlessDepthIsAsked) {
    std::string dir = make_temp_dir();
    // Both greys, 0 and 255, are also palette colours, which is what makes the picture ambiguous.
    write_grey_png(dir + "/bw.png", 640, 400, [](int x, int) { return x < 320 ? 0 : 255; });
    ToolResult colours = run_convert({"planes", "bw.png", "COLOURS"}, dir);
    EXPECT_EQ(colours.exit_code, 0);
    // The choice is announced on standard error, yet the run still counts as a success.
    EXPECT_NE(colours.standard_error.find("bw.png: its greys are all palette colours"), std::string::npos)
        << colours.standard_error;
    // White is palette index 7 when read as a colour, but level 255 * 15 / 255 = 15 when read as
    // depth below.
    EXPECT_EQ(read_plane_set(dir + "/COLOURS"), index_page([](int x, int) { return x < 320 ? 0 : 7; }));
    ToolResult depth = run_convert({"planes", "--depth", "bw.png", "DEPTH"}, dir);
    EXPECT_EQ(depth.exit_code, 0);
    // Once --depth settles the question there is nothing to announce.
    EXPECT_EQ(depth.standard_error, "");
    EXPECT_EQ(read_plane_set(dir + "/DEPTH"), index_page([](int x, int) { return x < 320 ? 0 : 15; }));
}

// -q leaves only the errors; -v names every file written, and nothing else changes.
TEST(ConvertProgram, QuietSaysOnlyErrorsAndVerboseNamesEachFileWritten) {
    std::string dir = make_temp_dir();
    write_grey_png(dir + "/bw.png", 640, 400, [](int x, int) { return x < 320 ? 0 : 255; });
    write_plane_set(dir + "/GOOD", index_page(map_level));
    // `standard_error` is compared whole, so an extra, missing or reordered line fails the case.
    struct Case {
        std::vector<std::string> arguments;
        int exit_code;
        const char* standard_error;
    };
    // The options stand before the command, right after it and at the end, so their place is
    // tested along with their effect. The order of the "wrote" lines, B1, R1, G1, E1, is part of
    // the expectation.
    const Case cases[] = {
        {{"planes", "-q", "bw.png", "QUIET"}, 0, ""},
        {{"planes", "bw.png", "LOUD", "-v"},
         0,
         "dotweave-convert: bw.png: its greys are all palette colours, so they are read as colours; "
         "--depth reads them as depth\n"
         "dotweave-convert: wrote LOUD.B1\ndotweave-convert: wrote LOUD.R1\n"
         "dotweave-convert: wrote LOUD.G1\ndotweave-convert: wrote LOUD.E1\n"},
        {{"-v", "png", "GOOD", "good.png"}, 0, "dotweave-convert: wrote good.png\n"},
        {{"stereogram", "-v", "--png", "GOOD", "-o", "out"}, 0, "dotweave-convert: wrote out/GOOD.png\n"},
        {{"stereogram", "-q", "GOOD", "NONE", "-o", "out"},
         1,
         "dotweave-convert: NONE.B1: no such file\ndotweave-convert: 1 of 2 inputs failed\n"},
    };
    for (const Case& c : cases) {
        // Each case needs at least two arguments, because the second one labels it in a failure
        // message.
        SCOPED_TRACE(c.arguments[1]);
        ToolResult result = run_convert(c.arguments, dir);
        EXPECT_EQ(result.exit_code, c.exit_code);
        EXPECT_EQ(result.standard_error, c.standard_error);
    }
    // Both runs read the same picture, so the amount of talk must not alter the planes.
    EXPECT_EQ(read_plane_set(dir + "/QUIET"), read_plane_set(dir + "/LOUD"));
    // These planes come from the last case, where the missing NONE makes the exit code 1 but GOOD
    // is still made.
    EXPECT_EQ(read_plane_set(dir + "/out/GOOD"), generated_stereogram(index_page(map_level), DepthSettings{}));
}

// On a terminal (script's pseudo-terminal here) a batch shows how far it is; -q leaves that out too.
TEST(ConvertProgram, TheProgressLineShowsOnATerminalUnlessQuiet) {
    if (std::system("command -v script >/dev/null") != 0) GTEST_SKIP() << "script (bsdutils) is missing";
    std::string dir = make_temp_dir();
    write_grey_png(dir + "/bw.png", 640, 400, [](int x, int) { return x < 320 ? 0 : 255; });
    write_plane_set(dir + "/GOOD", index_page(map_level));
    auto on_terminal = [&](const std::string& options) {
        // The single quotes leave $CONVERT to the shell that script starts. -e hands on the
        // program's own exit code, without which the check below would see script's, and /dev/null
        // takes the copy that script would otherwise save as a file.
        std::string line = "script -qec '\"$CONVERT\" stereogram -j 1 GOOD bw.png -o out " + options + "' /dev/null";
        ToolResult result = run_convert_shell(line + " > terminal.txt", dir);
        EXPECT_EQ(result.exit_code, 0) << result.standard_error;
        // The pseudo-terminal carries standard output and standard error together, so the file
        // holds the progress line as well as the notes.
        return read_file(dir + "/terminal.txt");
    };
    std::string shown = on_terminal("");
    EXPECT_NE(shown.find("dotweave-convert: 1/2 done"), std::string::npos) << shown;
    EXPECT_NE(shown.find("dotweave-convert: 2/2 done"), std::string::npos) << shown;
    EXPECT_NE(shown.find("bw.png: its greys are all palette colours"), std::string::npos) << shown;
    // The whole output must be empty: -q drops the note about the greys along with the progress
    // line.
    EXPECT_EQ(on_terminal("-q"), "");
}

// Appends the highest byte first, the order PNG uses: 640 is 0x280 and becomes 00 00 02 80.
void put_big_endian(std::string& bytes, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift & 0xFF);
}

// A PNG header with this size, its checksum right, and nothing after it.
std::string png_header(uint32_t width, uint32_t height) {
    // The checksum of a PNG chunk covers its type and data but not its length, so this part is
    // built apart from the bytes before it.
    std::string chunk = "IHDR";
    put_big_endian(chunk, width);
    put_big_endian(chunk, height);
    // The explicit count keeps the zero bytes; a string made from the bare literal would end at
    // the first of them. The same goes for the 12 below.
    chunk += std::string("\x08\x02\0\0\0", 5);
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0d", 12);
    put_big_endian(bytes, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), chunk.size())));
    // The checksum was appended straight after the first 12 bytes, so the chunk is slipped in
    // between the two.
    return bytes.substr(0, 12) + chunk + bytes.substr(12);
}

// One input that must fail, with a way to make it afresh. `prepare` runs once for each folder the
// test sets up, so it may rely only on the folder it is given.
struct BadInput {
    const char* what;
    const char* file;                                     // the input named on the command line
    std::function<void(const std::string& dir)> prepare;  // makes the file (or not)
    const char* reason;
    // Null means that planes gives the same reason as stereogram.
    const char* planes_reason = nullptr;  // when planes says it otherwise
};

// Each reason is a piece of text to be found in standard error, not the whole message.
std::vector<BadInput> bad_inputs() {
    return {
        {"not a picture", "text.png", [](const std::string& d) { write_file(d + "/text.png", "just some text\n"); },
         "text.png: not a picture this program reads: PNG, JPEG, WebP, PGM, PPM, PAM, PBM, nor a plane set",
         "text.png: not a picture this program reads: PNG, JPEG, WebP, PGM, PPM, PAM, PBM"},
        {"a truncated PNG", "cut.png",
         [](const std::string& d) {
             // The whole picture is only a step on the way and is removed, so that the folder
             // holds just the cut one.
             write_grey_png(d + "/whole.png", 640, 400, map_grey);
             std::string whole = read_file(d + "/whole.png");
             fs::remove(d + "/whole.png");
             write_file(d + "/cut.png", whole.substr(0, whole.size() / 2));
         },
         "ends early"},
        {"a 0x0 header", "empty.png", [](const std::string& d) { write_file(d + "/empty.png", png_header(0, 0)); },
         "empty.png: a damaged PNG file"},
        {"a 100000x100000 header and nothing after it", "huge.png",
         [](const std::string& d) { write_file(d + "/huge.png", png_header(100000, 100000)); },
         "huge.png: a damaged PNG file"},
        {"a picture wider than allowed", "wide.png",
         [](const std::string& d) { write_grey_png(d + "/wide.png", 8193, 2, [](int x, int) { return x & 255; }); },
         "wide.png: the picture is 8193x2, larger than the 8192x8192 allowed"},
        {"a missing PNG", "gone.png", [](const std::string&) {}, "gone.png: no such file"},
        {"a missing plane set", "NONE", [](const std::string&) {}, "NONE.B1: no such file"},
        {"a plane set without its .G1", "PART.B1",
         [](const std::string& d) {
             // The named .B1 does exist; the failure must come from its missing partner and name
             // that file.
             write_plane_set(d + "/PART", index_page(map_level));
             fs::remove(d + "/PART.G1");
         },
         "PART.G1: no such file"},
    };
}

TEST(ConvertProgram, AnInputThatCannotBeReadIsReportedAndTheOthersAreStillMade) {
    for (const BadInput& bad : bad_inputs()) {
        // Both kinds of output are tried, each in a new folder, so a file left by one run cannot
        // hide a fault in the other.
        for (bool png_output : {false, true}) {
            SCOPED_TRACE(std::string(bad.what) + (png_output ? ", PNG output" : ", plane output"));
            std::string dir = make_temp_dir();
            write_plane_set(dir + "/GOOD", index_page(map_level));
            bad.prepare(dir);
            // GOOD and the bad input go to two workers, so a failure in one must not stop the
            // other.
            std::vector<std::string> arguments{"stereogram", "GOOD", bad.file, "-o", "out", "-j", "2"};
            if (png_output) arguments.push_back("--png");
            ToolResult result = run_convert(arguments, dir);
            EXPECT_EQ(result.exit_code, 1);
            EXPECT_NE(result.standard_error.find(bad.reason), std::string::npos) << result.standard_error;
            EXPECT_NE(result.standard_error.find("1 of 2 inputs failed"), std::string::npos) << result.standard_error;
            // The full listing shows both that GOOD was made and that the bad input left nothing,
            // not even a partial file.
            EXPECT_EQ(directory_listing(dir + "/out"), png_output ? "GOOD.png " : "GOOD.B1 GOOD.E1 GOOD.G1 GOOD.R1 ");
        }
        // The inputs that name a picture are also given to planes; the plane sets are left out,
        // since they are not what that command converts.
        if (std::string(bad.file).find(".png") != std::string::npos) {
            SCOPED_TRACE(std::string(bad.what) + ", planes");
            std::string dir = make_temp_dir();
            bad.prepare(dir);
            ToolResult result = run_convert({"planes", bad.file, "OUT"}, dir);
            EXPECT_EQ(result.exit_code, 1);
            const char* reason = bad.planes_reason ? bad.planes_reason : bad.reason;
            EXPECT_NE(result.standard_error.find(reason), std::string::npos) << result.standard_error;
            // Searching for OUT anywhere in the name also catches a leftover with something added
            // before or after it.
            for (const std::string& name : names_in(dir)) EXPECT_EQ(name.find("OUT"), std::string::npos) << name;
        }
    }
}

TEST(ConvertProgram, AnOutputThatCannotBeWrittenIsReportedAndNothingHalfWrittenIsLeft) {
    std::string dir = make_temp_dir();
    write_plane_set(dir + "/GOOD", index_page(map_level));
    write_plane_set(dir + "/LOCKED", index_page([](int x, int) { return x % 16; }));
    write_grey_png(dir + "/BLOCKED.png", 64, 40, [](int x, int) { return x * 4; });
    // A read-only plane of an old set, and a folder where a PNG would go.
    fs::create_directories(dir + "/out/BLOCKED.png");
    // Each old plane gets its own text, such as "old .G1", so a replaced or swapped file shows.
    for (const char* ext : extensions) write_file(dir + "/out/LOCKED" + std::string(ext), std::string("old ") + ext);
    // G1 is neither the first nor the last plane, so a set written file by file would already have
    // lost its old B1 when the refusal came.
    fs::permissions(dir + "/out/LOCKED.G1", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    ToolResult planes = run_convert({"stereogram", "GOOD", "LOCKED", "-o", "out"}, dir);
    EXPECT_EQ(planes.exit_code, 1);
    EXPECT_NE(planes.standard_error.find("out/LOCKED.G1: is read-only"), std::string::npos) << planes.standard_error;
    for (const char* ext : extensions) {
        EXPECT_EQ(read_file(dir + "/out/LOCKED" + std::string(ext)), std::string("old ") + ext)
            << "the old set stays whole";
        EXPECT_EQ(read_file(dir + "/out/GOOD" + std::string(ext)).size(), 32000u);
    }

    // The blocked input comes first, so GOOD has to be made after or despite a failure.
    ToolResult png = run_convert({"stereogram", "--png", "BLOCKED.png", "GOOD", "-o", "out"}, dir);
    EXPECT_EQ(png.exit_code, 1);
    EXPECT_NE(png.standard_error.find("out/BLOCKED.png: is a folder"), std::string::npos) << png.standard_error;
    EXPECT_TRUE(png_facts(dir + "/out/GOOD.png").readable);
    // Lists the results of both runs together; a temporary file left behind by either would show
    // up here.
    EXPECT_EQ(directory_listing(dir + "/out"),
              "BLOCKED.png GOOD.B1 GOOD.E1 GOOD.G1 GOOD.R1 GOOD.png LOCKED.B1 LOCKED.E1 LOCKED.G1 LOCKED.R1 ");

    struct Case {
        std::vector<std::string> arguments;
        const char* reason;
    };
    write_file(dir + "/plain-file", "not a folder");
    // The first two cases need a folder that is absent, the rest have a plain file where a folder
    // should be. For plain-file/deeper the message names the part of the path that is in the way.
    const Case cases[] = {
        {{"png", "GOOD", "nowhere/x.png"}, "nowhere/x.png: its folder does not exist"},
        {{"planes", "BLOCKED.png", "nowhere/X"}, "nowhere/X.B1: its folder does not exist"},
        {{"stereogram", "GOOD", "-o", "plain-file"}, "plain-file: is a file, not a folder"},
        {{"stereogram", "GOOD", "-o", "plain-file/deeper"}, "plain-file: is a file, not a folder"},
        {{"planes", "BLOCKED.png", "plain-file/X"}, "plain-file: is a file, not a folder"},
        {{"png", "GOOD", "plain-file/x.png"}, "plain-file: is a file, not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ToolResult result = run_convert(c.arguments, dir);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_NE(result.standard_error.find(c.reason), std::string::npos) << result.standard_error;
    }
    // png and planes must report the absent folder and not create it, unlike the -o folder of
    // stereogram.
    EXPECT_FALSE(fs::exists(dir + "/nowhere"));
}

// Code 2 is for a command line that makes no sense; inputs or outputs that fail on the way give 1
// in the tests above.
TEST(ConvertProgram, BadUsageEndsWithCodeTwoBeforeAnythingIsDone) {
    std::string dir = make_temp_dir();
    write_plane_set(dir + "/GOOD", index_page(map_level));
    const std::vector<std::string> cases[] = {
        {},
        {"stereogram", "GOOD"},
        {"stereogram", "GOOD", "-o", "out", "--jobs", "none"},
        {"stereogram", "GOOD", "GOOD.B1", "-o", "out"},  // two inputs, one output name
        {"planes", "GOOD.png"},
        {"frobnicate"},
    };
    for (const auto& arguments : cases) {
        ToolResult result = run_convert(arguments, dir);
        EXPECT_EQ(result.exit_code, 2) << result.standard_error;
        EXPECT_NE(result.standard_error.find("dotweave-convert: "), std::string::npos);
    }
    // Two of the cases name a valid -o folder, and even those must be refused before it is
    // created.
    EXPECT_FALSE(fs::exists(dir + "/out"));
    ToolResult help = run_convert({"--help"}, dir);
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.standard_error, "");
}

// One number per line, ending in CR LF: the layer order first, then the marks, then the colour
// dots. This is the form the tests save as .RDS files.
std::string settings_text(const DepthSettings& s) {
    std::string text;
    for (int v : s.layer_palette) text += std::to_string(v) + "\r\n";
    return text + std::to_string(s.assist_marks) + "\r\n" + std::to_string(s.colour_dots) + "\r\n";
}

// Layer i takes index 15 - i, so layer 0 takes 15 and layer 15 takes 0. The assist marks keep
// their default.
DepthSettings reversed_mono() {
    DepthSettings s;
    for (int i = 0; i < 16; ++i) s.layer_palette[i] = static_cast<int8_t>(15 - i);
    s.colour_dots = 0;
    return s;
}

TEST(ConvertProgram, ConditionsComeFromTheSourcesFileOrTheCommandLine) {
    std::string dir = make_temp_dir();
    IndexPage source = index_page([](int x, int y) { return (x / 40 + y / 100) % 16; });
    write_plane_set(dir + "/SRC", source);
    write_file(dir + "/src.rds", settings_text(reversed_mono()));  // found whatever its case
    write_plane_set(dir + "/PLAIN", source);
    write_plane_set(dir + "/BROKEN", source);
    // 16 is just past the highest index, 15.
    write_file(dir + "/BROKEN.RDS", "16\r\n");
    DepthSettings one_for_all;
    // A shuffle that uses each index 0..15 once and differs from both the default and the reversed
    // order, so a mix-up of sources shows in the dots.
    one_for_all.layer_palette = {3, 1, 4, 15, 5, 9, 2, 6, 8, 7, 0, 10, 11, 12, 13, 14};
    write_file(dir + "/ALL.RDS", settings_text(one_for_all));

    // --no-marks changes one setting and must leave the rest of src.rds in force, so the expected
    // value starts from the file's settings and not from the defaults.
    DepthSettings no_marks = reversed_mono();
    no_marks.assist_marks = 0;
    DepthSettings mono_plain;
    mono_plain.colour_dots = 0;
    DepthSettings all_no_marks = one_for_all;
    all_no_marks.assist_marks = 0;
    struct Case {
        std::vector<std::string> options;
        const char* input;
        DepthSettings expected;
    };
    // Together the cases fix the precedence: a file named with --conditions replaces the source's
    // own, which replaces the defaults, and --no-marks or --mono then overrides its single
    // setting.
    const Case cases[] = {
        {{}, "SRC", reversed_mono()},
        {{}, "PLAIN", DepthSettings{}},
        {{"--no-marks"}, "SRC", no_marks},
        {{"--mono"}, "PLAIN", mono_plain},
        {{}, "BROKEN", DepthSettings{}},
        {{"--conditions", "ALL.RDS"}, "SRC", one_for_all},
        {{"--conditions", "ALL.RDS", "--no-marks"}, "PLAIN", all_no_marks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " " + (c.options.empty() ? "" : c.options[0]));
        // SRC and PLAIN come up more than once; without this a run that wrote nothing could pass
        // on the planes of an earlier case.
        fs::remove_all(dir + "/out");
        std::vector<std::string> arguments{"stereogram", c.input, "-o", "out"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        ToolResult result = run_convert(arguments, dir);
        EXPECT_EQ(result.exit_code, 0) << result.standard_error;
        EXPECT_EQ(read_plane_set(dir + "/out/" + c.input), generated_stereogram(source, c.expected));
        // A broken conditions file is only a warning: the exit code above stays 0 and the defaults
        // apply.
        if (std::string(c.input) == "BROKEN") {
            EXPECT_NE(result.standard_error.find("BROKEN.RDS: holds a value outside 0..15; "
                                                 "the default conditions are used"),
                      std::string::npos)
                << result.standard_error;
        }
    }
    EXPECT_EQ(read_file(dir + "/src.rds"), settings_text(reversed_mono())) << "the source's conditions are left alone";

    ToolResult missing = run_convert({"stereogram", "SRC", "-o", "out2", "--conditions", "NONE.RDS"}, dir);
    // A file asked for by name is different: its absence fails the run, and before the output
    // folder is made.
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.standard_error.find("NONE.RDS: no such file"), std::string::npos) << missing.standard_error;
    EXPECT_FALSE(fs::exists(dir + "/out2"));
}

// A depth map keeps its meaning under any layer order: its levels take the order's indices.
TEST(ConvertProgram, ADepthMapFollowsTheLayerOrderOfItsConditions) {
    std::string dir = make_temp_dir();
    write_grey_png(dir + "/map.png", 640, 400, map_grey);
    write_file(dir + "/map.RDS", settings_text(reversed_mono()));
    ASSERT_EQ(run_convert({"stereogram", "map.png", "-o", "out"}, dir).exit_code, 0);
    // Under the reversed order the levels 0, 3 and 10 must be drawn in indices 15, 12 and 5. Index
    // = level would turn the depths round.
    IndexPage source = index_page([](int x, int y) { return 15 - map_level(x, y); });
    EXPECT_EQ(read_plane_set(dir + "/out/map"), generated_stereogram(source, reversed_mono()));
}

TEST(ConvertProgram, ManyWorkersMakeWhatOneMakes) {
    std::string dir = make_temp_dir();
    std::vector<std::string> inputs;
    for (int i = 0; i < 12; ++i) {
        std::string name = "P" + std::to_string(i);
        // Inputs 0, 3, 6 and 9 are PNGs, 300 to 660 dots wide, and the other eight are plane sets,
        // so the workers handle both kinds at once.
        if (i % 3 == 0) {
            auto grey = [i](int x, int y) { return (x * i + y) % 256; };
            write_grey_png(dir + "/" + name + ".png", 300 + 40 * i, 200, grey);
            inputs.push_back(name + ".png");
        } else {
            write_plane_set(dir + "/" + name, index_page([i](int x, int y) { return (x / (10 + i) + y / 50) % 16; }));
            inputs.push_back(name);
        }
    }
    auto run_with = [&](const char* jobs, const char* out) {
        std::vector<std::string> arguments{"stereogram", "-j", jobs, "-o", out};
        arguments.insert(arguments.end(), inputs.begin(), inputs.end());
        return run_convert(arguments, dir).exit_code;
    };
    ASSERT_EQ(run_with("1", "one"), 0);
    // Twelve workers for twelve inputs, so each input can have its own.
    ASSERT_EQ(run_with("12", "many"), 0);
    std::vector<std::string> names = names_in(dir + "/one");
    // 12 inputs with 4 planes each make 48 files.
    EXPECT_EQ(names.size(), 48u);
    EXPECT_EQ(names, names_in(dir + "/many"));
    for (const std::string& name : names) {
        // Comparing inside EXPECT_TRUE keeps a failure short: it prints the name and not the
        // binary contents of both files.
        EXPECT_TRUE(read_file(dir + "/one/" + name) == read_file(dir + "/many/" + name)) << name;
    }
}

}  // namespace
