// dotweave-convert takes host paths as they are: folders may be named anyhow, and only a
// plane set's own base name matters to the interactive program.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_run.h"
#include "tool_support.h"

namespace {

namespace fs = std::filesystem;

// Texts here are Shift-JIS at run time; host names are UTF-8, so "é" is spelled by its bytes.
const std::string e_acute = "\xC3\xA9";
// Constants at namespace scope in one file are initialised in the order they are written, so
// e_acute has to stand above this one.
const std::string cafe = "caf" + e_acute;

int level_box(int x, int y) { return x >= 200 && x < 440 && y >= 100 && y < 300 ? 9 : 2; }
// Multiplying by 17 spreads levels 0 to 15 over greys 0 to 255: the box is 9 * 17 = 153 on a
// ground of 2 * 17 = 34. The converter must turn these back into levels 9 and 2, so one index page
// serves as the expected result for both kinds of input.
int grey_box(int x, int y) { return level_box(x, y) * 17; }

TEST(ConvertHostNames, FoldersWithoutAShiftJisSpellingWork) {
    std::string dir = make_temp_dir();
    const std::string folder = "dir with " + e_acute;
    fs::create_directory(dir + "/pl");
    write_plane_set(dir + "/pl/sphere", index_page(level_box));
    write_grey_png(dir + "/map.png", 640, 400, grey_box);

    // The test has not made this folder, so the command has to create it, and the later commands
    // read from it and write into it. The empty standard error shows that a folder's name draws no
    // warning.
    ToolResult planes = run_convert({"stereogram", "pl/sphere", "-o", folder}, dir);
    EXPECT_EQ(planes.exit_code, 0) << planes.standard_error;
    EXPECT_EQ(planes.standard_error, "");
    IndexPage stereogram = read_plane_set(dir + "/" + folder + "/sphere");
    EXPECT_EQ(stereogram, generated_stereogram(index_page(level_box), DepthSettings{}));

    ToolResult png = run_convert({"png", "pl/sphere", cafe + "_out.png"}, dir);
    EXPECT_EQ(png.exit_code, 0) << png.standard_error;
    EXPECT_TRUE(png_facts(dir + "/" + cafe + "_out.png").readable);

    // A plane set inside such a folder, read and written.
    EXPECT_EQ(run_convert({"planes", "map.png", folder + "/MAP"}, dir).exit_code, 0);
    EXPECT_EQ(read_plane_set(dir + "/" + folder + "/MAP"), index_page(level_box));
    // The set is named here by one of its plane files, and it is the stereogram that the first
    // command wrote.
    ToolResult back = run_convert({"png", folder + "/sphere.B1", folder + "/sphere.png"}, dir);
    EXPECT_EQ(back.exit_code, 0) << back.standard_error;
    EXPECT_TRUE(png_facts(dir + "/" + folder + "/sphere.png").readable);
    ToolResult png_out = run_convert({"stereogram", "--png", folder + "/MAP", "-o", folder + "/" + e_acute}, dir);
    EXPECT_EQ(png_out.exit_code, 0) << png_out.standard_error;
    EXPECT_TRUE(png_facts(dir + "/" + folder + "/" + e_acute + "/MAP.png").readable);
}

// The program's file selector lists only names it can spell in Shift-JIS.
TEST(ConvertHostNames, ASetWhoseNameHasNoShiftJisSpellingIsWrittenWithAWarning) {
    std::string dir = make_temp_dir();
    write_grey_png(dir + "/map.png", 640, 400, grey_box);
    ToolResult written = run_convert({"planes", "map.png", cafe}, dir);
    EXPECT_EQ(written.exit_code, 0);
    // The exit code stays 0 because the set has been written; the warning concerns only its name,
    // and it must be the whole of the error output.
    EXPECT_EQ(written.standard_error, "dotweave-convert: " + cafe +
                                          ": written, but dotweave's file selector will not list it: the name has "
                                          "characters outside Shift-JIS\n");
    EXPECT_EQ(read_plane_set(dir + "/" + cafe), index_page(level_box));
    // The listing must hold just the four planes and the input, so a file left over from the
    // writing would fail the comparison.
    EXPECT_EQ(names_in(dir),
              (std::vector<std::string>{cafe + ".B1", cafe + ".E1", cafe + ".G1", cafe + ".R1", "map.png"}))
        << "no stand-in names are left behind";

    ToolResult batch = run_convert({"stereogram", cafe, "-o", "out", "-q"}, dir);
    EXPECT_EQ(batch.exit_code, 0) << batch.standard_error;
    EXPECT_EQ(batch.standard_error, "") << "-q leaves the warning out";
    EXPECT_EQ(read_plane_set(dir + "/out/" + cafe), generated_stereogram(index_page(level_box), DepthSettings{}));
    EXPECT_EQ(run_convert({"png", cafe, cafe + ".png"}, dir).exit_code, 0);
}

TEST(ConvertHostNames, AnInputThatIsNeitherAPictureNorAPlaneSetIsToldSo) {
    std::string dir = make_temp_dir();
    // The space after \xE0 ends the hexadecimal escape; a letter a directly behind it would be
    // read as another digit.
    write_file(dir + "/sphere.jpg", "\xFF\xD8\xFF\xE0 a JPEG file cut short");
    write_file(dir + "/sphere.gif", "GIF89a a picture of a kind not read");
    write_file(dir + "/sphere", "no extension, no picture");
    write_grey_png(dir + "/depthmap", 640, 400, grey_box);    // a PNG without its extension
    write_plane_set(dir + "/SET.V2", index_page(level_box));  // a base with a dot
    struct Case {
        const char* input;
        const char* message;  // "" when it is made
    };
    const Case cases[] = {
        {"sphere.jpg", "sphere.jpg: a damaged JPEG file: the file ends early"},
        {"sphere.gif",
         "sphere.gif: not a picture this program reads: PNG, JPEG, WebP, PGM, PPM, PAM, PBM, nor a plane set"},
        {"sphere", "sphere: not a picture this program reads: PNG, JPEG, WebP, PGM, PPM, PAM, PBM, nor a plane set"},
        {"photo.jpg", "photo.jpg: no such file or plane set"},
        {"NONE", "NONE.B1: no such file"},
        {"depthmap", ""},
        {"SET.V2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        ToolResult result = run_convert({"stereogram", c.input, "-o", "out"}, dir);
        // A failed input gives its own message and then the closing count. For one that is made
        // the expected text is empty, so a stray warning would fail the case.
        std::string expected =
            *c.message ? std::string("dotweave-convert: ") + c.message + "\ndotweave-convert: 1 of 1 inputs failed\n"
                       : "";
        EXPECT_EQ(result.standard_error, expected);
        EXPECT_EQ(result.exit_code, *c.message ? 1 : 0);
    }
    // Both successful inputs hold the same picture, one as a PNG recognised without its extension
    // and one as a plane set whose dot belongs to its name, so their results must be equal.
    EXPECT_EQ(read_plane_set(dir + "/out/depthmap"), generated_stereogram(index_page(level_box), DepthSettings{}));
    EXPECT_EQ(read_plane_set(dir + "/out/SET.V2"), read_plane_set(dir + "/out/depthmap"));
}

}  // namespace
