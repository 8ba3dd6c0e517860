// dotweave-convert's picture inputs: netpbm files as well as PNG, told by their content, a
// warning for a picture taken as a depth map for a few stray dots, and "-" for standard
// input and output through real pipes.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <functional>

#include "picture/png_file.h"
#include "program_run.h"
#include "test_png.h"
#include "tool_support.h"

namespace {

// Samples as files hold them: big-endian when 16 bits, channels interleaved.
struct RawPicture {
    // A default picture is empty; raw_picture() sets every field.
    int width = 0;
    int height = 0;
    int channels = 1;  // grey, grey and alpha, RGB, RGBA
    int bits = 8;
    // Rows from the top with no padding between them: width * height * channels samples of one or
    // two bytes.
    std::string bytes;
};

using SampleAt = std::function<unsigned(int x, int y, int channel)>;

// Calls `sample_at` in the order the bytes are stored: by row, then by dot, then by channel.
RawPicture raw_picture(int width, int height, int channels, int bits, const SampleAt& sample_at) {
    RawPicture picture{width, height, channels, bits, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                unsigned v = sample_at(x, y, c);
                // The high byte goes first: 0x1234 is stored as 12 34. An 8-bit sample skips this
                // step and has just its low byte stored.
                if (bits == 16) picture.bytes += static_cast<char>(v >> 8);
                picture.bytes += static_cast<char>(v & 255);
            }
        }
    }
    return picture;
}

void write_png_of(const std::string& path, const RawPicture& picture) {
    // Indexed by channels - 1, so the order is that of the channel counts 1 to 4; tuple_types in
    // netpbm_of() has the same order.
    static const int colour_types[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                       PNG_COLOR_TYPE_RGB_ALPHA};
    // Takes the sample bytes as they are, so the PNG and the netpbm file of one picture differ in
    // their container alone.
    write_test_png(path, {.width = png_uint_32(picture.width),
                          .height = png_uint_32(picture.height),
                          .colour_type = colour_types[picture.channels - 1],
                          .bit_depth = picture.bits,
                          .bytes = std::vector<uint8_t>(picture.bytes.begin(), picture.bytes.end())});
}

// PGM and PPM where they can hold the picture and PAM otherwise, or PAM when asked.
std::string netpbm_of(const RawPicture& picture, bool pam) {
    static const char* const tuple_types[] = {"GRAYSCALE", "GRAYSCALE_ALPHA", "RGB", "RGB_ALPHA"};
    std::string size = std::to_string(picture.width) + " " + std::to_string(picture.height);
    std::string max = picture.bits == 16 ? "65535" : "255";
    // P5 and P6 have no place for alpha, so two and four channels go on to P7 whatever `pam` says.
    if (!pam && picture.channels == 1) return "P5\n" + size + "\n" + max + "\n" + picture.bytes;
    if (!pam && picture.channels == 3) return "P6\n" + size + "\n" + max + "\n" + picture.bytes;
    return "P7\nWIDTH " + std::to_string(picture.width) + "\nHEIGHT " + std::to_string(picture.height) + "\nDEPTH " +
           std::to_string(picture.channels) + "\nMAXVAL " + max + "\nTUPLTYPE " + tuple_types[picture.channels - 1] +
           "\nENDHDR\n" + picture.bytes;
}

// Distinct values in every channel (alpha too, from clear to opaque), 16-bit ones with low
// bytes of their own.
unsigned test_sample(int x, int y, int channel, int bits) {
    unsigned full = bits == 16 ? 65535 : 255;
    // The factors differ by channel, so swapped channels show. For 16 bits, x is spread by 131
    // more: at (1, 1) channel 0 is 37 + 91 = 128 with 8 bits, and 37 * 131 + 91 = 4938, or 0x134A,
    // with 16. The remainder keeps the result from 0 to `full`.
    return (unsigned(x) * (37 + 11 * channel) * (bits == 16 ? 131 : 1) + unsigned(y) * (91 + 5 * channel)) % (full + 1);
}

// The PNG of the same samples serves as the reference, so no expected planes have to be written
// out here.
TEST(ConvertPictures, NetpbmFilesGiveThePlanesOfTheSamePictureInPng) {
    struct Case {
        int channels;
        int bits;
        bool pam;
        const char* extension;
    };
    const Case cases[] = {
        {1, 8, false, ".pgm"}, {1, 16, false, ".pgm"}, {1, 8, true, ".pam"},   {2, 8, true, ".pam"},
        {2, 16, true, ".pam"}, {3, 8, false, ".ppm"},  {3, 16, false, ".ppm"}, {3, 8, true, ".pam"},
        {4, 8, true, ".pam"},  {4, 16, true, ".pam"},
    };
    std::string dir = make_temp_dir();
    for (const Case& c : cases) {
        // The suffix keeps the PAM and the plain form of the same channels and depth in files of
        // their own.
        std::string name = std::to_string(c.channels) + "x" + std::to_string(c.bits) + (c.pam ? "pam" : "");
        SCOPED_TRACE(name);
        // Not the 640 by 400 of a page, so the way each picture is fitted to the page is compared
        // along with its samples.
        RawPicture picture = raw_picture(500, 300, c.channels, c.bits,
                                         [&](int x, int y, int channel) { return test_sample(x, y, channel, c.bits); });
        write_png_of(dir + "/" + name + ".png", picture);
        write_file(dir + "/" + name + c.extension, netpbm_of(picture, c.pam));
        for (const char* reading : {"--depth", "--indexed"}) {
            // Both sets are overwritten in every round. The exit codes are asserted because after
            // a failed run the planes of an earlier round would be compared instead.
            ASSERT_EQ(run_convert({"planes", reading, name + ".png", "FROM_PNG"}, dir).exit_code, 0);
            ToolResult netpbm = run_convert({"planes", reading, name + c.extension, "FROM_PNM"}, dir);
            ASSERT_EQ(netpbm.exit_code, 0) << netpbm.standard_error;
            IndexPage from_png = read_plane_set(dir + "/FROM_PNG");
            EXPECT_EQ(read_plane_set(dir + "/FROM_PNM"), from_png) << reading;
            // Two pages that both came out black would be equal, and the check above would pass
            // for nothing.
            EXPECT_NE(from_png, index_page([](int, int) { return 0; })) << "a picture, not black";
        }
    }
}

// A depth map whose name says nothing: read by its content.
TEST(ConvertPictures, APgmNamedAnyhowIsReadByItsContent) {
    std::string dir = make_temp_dir();
    // Greys 34 and 170 are 2 * 17 and 10 * 17, so the planes must hold exactly levels 2 and 10.
    RawPicture map = raw_picture(640, 400, 1, 8, [](int x, int, int) { return x < 320 ? 34u : 170u; });
    write_file(dir + "/map.dat", netpbm_of(map, false));
    ASSERT_EQ(run_convert({"planes", "map.dat", "MAP"}, dir).exit_code, 0);
    EXPECT_EQ(read_plane_set(dir + "/MAP"), index_page([](int x, int) { return x < 320 ? 2 : 10; }));
    ASSERT_EQ(run_convert({"stereogram", "map.dat", "-o", "out"}, dir).exit_code, 0);
    // The output takes the stem of map.dat. It is checked against the stereogram of the planes
    // just read, so both commands must see the same depth in the file.
    EXPECT_EQ(read_plane_set(dir + "/out/map"), generated_stereogram(read_plane_set(dir + "/MAP"), DepthSettings{}));
}

TEST(ConvertPictures, AFewStrayDotsMakeADepthMapWithAWarning) {
    std::string dir = make_temp_dir();
    std::vector<uint32_t> palette = normal_palette_rgb();
    // Sixteen stripes of 40 dots, indices 0 to 15 from left to right.
    auto stripes = [](int x, int) { return x / 40; };
    RgbImage picture{640, 400, std::vector<uint32_t>(640 * 400)};
    for (int i = 0; i < 640 * 400; ++i) picture.pixels[i] = palette[stripes(i % 640, i / 640)];
    // 9001 is 14 * 640 + 41, so each dot lies 14 rows down and 41 columns right of the one before.
    // The last, at 11 * 9001 = 99011, is still well inside the 256000, and the twelve fall on
    // twelve different places.
    for (int k = 0; k < 12; ++k) picture.pixels[k * 9001] = 0x123456;
    ASSERT_TRUE(write_rgb_png(dir + "/stray.png", picture));

    // Without --indexed the command decides by itself how to read the picture. The warning does
    // not make it a failure, so the exit code stays 0.
    ToolResult automatic = run_convert({"planes", "stray.png", "AUTO"}, dir);
    EXPECT_EQ(automatic.exit_code, 0);
    EXPECT_EQ(automatic.standard_error,
              "dotweave-convert: stray.png: 12 dots are not palette colours: read as a "
              "depth map; --indexed takes the nearest colour\n");
    ToolResult indexed = run_convert({"planes", "--indexed", "stray.png", "INDEXED"}, dir);
    EXPECT_EQ(indexed.exit_code, 0);
    // Asking for the indexed reading settles the question, so nothing is left to warn about.
    EXPECT_EQ(indexed.standard_error, "");
    IndexPage indices = read_plane_set(dir + "/INDEXED");
    // Column 100 of row 5, in stripe 2. The strays are in rows 0, 14, 28 and so on, so this dot is
    // one with a palette colour.
    EXPECT_EQ(indices[640 * 5 + 100], stripes(100, 5));
    EXPECT_NE(read_plane_set(dir + "/AUTO"), indices) << "read as depth: brightness, not the stripes' indices";

    // Many dots off the palette: a picture, read as depth without a word.
    write_grey_png(dir + "/ramp.png", 640, 400, [](int x, int) { return x * 255 / 639; });
    EXPECT_EQ(run_convert({"planes", "ramp.png", "RAMP"}, dir).standard_error, "");
}

TEST(ConvertPictures, DashIsStandardInputAndOutputThroughPipes) {
    std::string dir = make_temp_dir();
    write_plane_set(dir + "/SET", index_page([](int x, int y) { return (x / 40 + y / 100) % 16; }));
    write_grey_png(dir + "/map.png", 500, 300, [](int x, int y) { return (x + y) % 256; });

    // Neither end of a pipe can be rewound, so the reader has to tell the kind of picture and
    // decode it in one pass over the bytes.
    ToolResult round = run_convert_shell("\"$CONVERT\" png SET - --scale 2 | \"$CONVERT\" planes - BACK", dir);
    EXPECT_EQ(round.exit_code, 0) << round.standard_error;
    EXPECT_EQ(read_plane_set(dir + "/BACK"), read_plane_set(dir + "/SET")) << "doubled, then halved";

    // Done through files first, to have the bytes the piped run must reproduce.
    ASSERT_EQ(run_convert({"stereogram", "--png", "map.png", "-o", "files"}, dir).exit_code, 0);
    // The last cat makes standard output a pipe instead of a file. The note that -v asks for goes
    // to standard error; on standard output it would spoil the PNG.
    ToolResult piped =
        run_convert_shell("cat map.png | \"$CONVERT\" stereogram - -o - --png -v | cat > piped.png", dir);
    EXPECT_EQ(piped.exit_code, 0) << piped.standard_error;
    EXPECT_EQ(piped.standard_error, "dotweave-convert: wrote standard output\n");
    EXPECT_TRUE(read_file(dir + "/piped.png") == read_file(dir + "/files/map.png")) << "the same stereogram";

    // Here standard input is a regular file rather than a pipe, the other way "-" can be fed.
    ToolResult redirected = run_convert_shell("\"$CONVERT\" planes - FROM_FILE < map.png", dir);
    EXPECT_EQ(redirected.exit_code, 0) << redirected.standard_error;
    ASSERT_EQ(run_convert({"planes", "map.png", "DIRECT"}, dir).exit_code, 0);
    EXPECT_EQ(read_plane_set(dir + "/FROM_FILE"), read_plane_set(dir + "/DIRECT"));

    // The converter is last in the pipeline, so the exit code is its own.
    ToolResult garbage = run_convert_shell("echo no picture | \"$CONVERT\" planes - X", dir);
    EXPECT_EQ(garbage.exit_code, 1);
    // rfind() from position 0 finds the text only at the very start, which leaves the rest of the
    // message free.
    EXPECT_EQ(garbage.standard_error.rfind("dotweave-convert: standard input: not a picture", 0), 0u)
        << garbage.standard_error;
}

TEST(ConvertPictures, DashIsRefusedWhereItCannotBeMeant) {
    std::string dir = make_temp_dir();
    // The set and the map are good inputs, so that "-" is what each refusal is about.
    write_plane_set(dir + "/SET", index_page([](int x, int) { return x / 40; }));
    // 64 columns in steps of 4 reach 252, within one byte.
    write_grey_png(dir + "/map.png", 64, 40, [](int x, int) { return x * 4; });
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // These are refusals of the command line, so they all exit with 2, unlike the unreadable
    // picture above, which gives 1.
    const Case cases[] = {
        {{"planes", "map.png", "-"}, "a plane set cannot go to standard output (-)"},
        {{"png", "-", "out.png"}, "a plane set cannot come from standard input (-)"},
        {{"stereogram", "-", "SET", "-o", "-", "--png"}, "standard input (-) can only be the one input"},
        {{"stereogram", "map.png", "SET", "-o", "-", "--png"}, "standard output (-o -) takes one stereogram"},
        {{"stereogram", "SET", "-o", "-"}, "a plane set cannot go to standard output: -o - needs --png"},
        {{"stereogram", "-", "-o", "out"}, "the stereogram of standard input (-) goes to standard output"},
        {{"render", "-", "map.png", "-", "-o", "out"}, "standard input (-) can be given only once"},
        {{"render", "map.png", "--pattern", "-", "-o", "out.png"}, "--pattern cannot come from standard input (-)"},
        {{"depth", "--text", "hi", "-o", "-"}, "depth's map cannot go to standard output (-o -)"},
    };
    // Pairs each name with its bytes, so an added file shows even if it is empty. It reads every
    // name as a file, which works as the test makes no folders.
    auto contents = [&dir] {
        std::vector<std::string> files;
        for (const std::string& name : names_in(dir)) files.push_back(name + ": " + read_file(dir + "/" + name));
        return files;
    };
    // Taken once before the loop: the cases share the folder, and the single comparison after the
    // last one covers them all.
    const std::vector<std::string> before = contents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ToolResult result = run_convert(c.arguments, dir);
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.standard_error.rfind(std::string("dotweave-convert: ") + c.message, 0), 0u)
            << result.standard_error;
    }
    EXPECT_TRUE(contents() == before) << "no file named \"-\", nothing else written, the inputs as they were";
}

}  // namespace
