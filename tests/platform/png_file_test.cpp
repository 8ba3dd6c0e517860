/*
 * Writes small pictures with the project's PNG writers, reads them back with read_png, and
 * compares pixels, header bytes, error texts and what is left in the folder. The fixture gives
 * each test a temporary folder of its own. Alpha, 16-bit and interlaced pictures come from
 * write_test_png instead, and headers claiming extreme sizes are built byte by byte. The refusal
 * tests also check that a failed read leaves an empty picture and a failed write leaves the old
 * file.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/png_file.h"
#include "program_run.h"
#include "test_png.h"

namespace {

namespace fs = std::filesystem;

// Each channel has its own formula, so a swapped channel, row or column shows in a comparison:
// pixel (3, 1) is red 22, green 15, blue 13. Red fits eight bits up to x = 36 (253), so a picture
// whose pixels are compared must be no wider than 37.
RgbImage distinct_rgb(int width, int height) {
    RgbImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels.push_back(uint32_t(x * 7 + 1) << 16 | uint32_t(y * 13 + 2) << 8 | uint32_t((x ^ y) * 5 + 3));
        }
    }
    return image;
}

// directory_iterator promises no order, so the result can be compared as a list only while a
// single name is expected. Folders are listed as well as files.
std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
}

class PngFile : public ::testing::Test {
protected:
    // Must stay declared before path, which is built from it: members are initialised in order of
    // declaration.
    std::string dir = make_temp_dir();
    std::string path = dir + "/picture.png";
};

TEST_F(PngFile, RgbRoundTripKeepsEveryChannel) {
    RgbImage image = distinct_rgb(37, 5);
    ASSERT_TRUE(write_rgb_png(path, image));
    RgbImage back;
    std::string error;
    ASSERT_TRUE(read_png(path, back, error)) << error;
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 5);
    EXPECT_EQ(back.pixels, image.pixels);
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"picture.png"});
}

// A grey file is what depth maps are: one 8-bit grey channel.
TEST_F(PngFile, GreyPicturesAreGreyFiles) {
    GreyImage image{7, 3, {}};
    for (int i = 0; i < 21; ++i) image.values.push_back(static_cast<uint8_t>(i * 12 + 3));
    ASSERT_TRUE(write_grey_png(path, image));
    std::string bytes = read_file(path);
    // Checked first because the next lines index into the header. The signature takes 8 bytes, the
    // chunk's length and type 8, width and height 8, so the bit depth is at offset 24 and the
    // colour type at 25.
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[24], 8);  // bit depth
    EXPECT_EQ(bytes[25], 0);  // colour type: grey
    RgbImage back;
    std::string error;
    ASSERT_TRUE(read_png(path, back, error)) << error;
    ASSERT_EQ(back.pixels.size(), 21u);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(back.pixels[i], image.values[i] * 0x010101u) << i;
}

// The counts sit on both sides of the change: 16 colours still fit four bits and 17 need eight,
// while 2 colours show that the writer does not go below four.
TEST_F(PngFile, IndexedPicturesUseFourBitsUpToSixteenColours) {
    struct Case {
        int colours;
        int bit_depth;
    } cases[] = {{2, 4}, {16, 4}, {17, 8}, {256, 8}};
    for (const auto& c : cases) {
        IndexedImage image{5, 3, {}, {}};
        for (int i = 0; i < c.colours; ++i) image.palette.push_back(uint32_t(i) * 0x010203 + 0x102030);
        for (int i = 0; i < 15; ++i) image.indices.push_back(static_cast<uint8_t>((i * 7) % c.colours));
        ASSERT_TRUE(write_indexed_png(path, image)) << c.colours;
        std::string bytes = read_file(path);
        EXPECT_EQ(bytes[24], c.bit_depth) << c.colours;
        EXPECT_EQ(bytes[25], PNG_COLOR_TYPE_PALETTE) << c.colours;
        RgbImage back;
        std::string error;
        ASSERT_TRUE(read_png(path, back, error)) << error;
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(back.pixels[i], image.palette[image.indices[i]]) << c.colours << " " << i;
    }
}

// Alpha is multiplied in and rounded: 200 at alpha 128 is 200 * 128 / 255 = 100.4, so 0x64, and
// 128 at alpha 51 is 25.6, so 0x1A. Small pixels are packed from the high bit down, so 0b00011000
// at two bits holds indices 0, 1, 2. A palette entry past the end of the alpha list is opaque,
// which keeps the third one white.
TEST_F(PngFile, EveryKindOfPngReadsAsRgbWithAlphaOverBlack) {
    struct Case {
        const char* name;
        TestPng png;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"grey 1-bit",
         {.width = 3, .height = 1, .colour_type = PNG_COLOR_TYPE_GRAY, .bit_depth = 1, .bytes = {0b10100000}},
         {0xFFFFFF, 0x000000, 0xFFFFFF}},
        {"grey 16-bit",
         {.width = 2,
          .height = 1,
          .colour_type = PNG_COLOR_TYPE_GRAY,
          .bit_depth = 16,
          .bytes = {0xFF, 0xFF, 0x80, 0x00}},
         {0xFFFFFF, 0x808080}},
        {"grey with a transparent level",
         {.width = 2, .height = 1, .colour_type = PNG_COLOR_TYPE_GRAY, .bytes = {50, 60}, .transparent_grey = 50},
         {0x000000, 0x3C3C3C}},
        {"grey and alpha",
         {.width = 1, .height = 1, .colour_type = PNG_COLOR_TYPE_GRAY_ALPHA, .bytes = {200, 128}},
         {0x646464}},
        // Rounded, not cut: 34FFh is 35h in eight bits.
        {"rgb 16-bit",
         {.width = 1,
          .height = 1,
          .colour_type = PNG_COLOR_TYPE_RGB,
          .bit_depth = 16,
          .bytes = {0x12, 0x00, 0x34, 0xFF, 0xFF, 0xFF}},
         {0x1235FF}},
        {"rgba",
         {.width = 3,
          .height = 1,
          .colour_type = PNG_COLOR_TYPE_RGB_ALPHA,
          .bytes = {255, 0, 0, 0, 10, 20, 30, 255, 255, 128, 64, 51}},
         {0x000000, 0x0A141E, 0x331A0D}},
        {"palette 2-bit with transparency",
         {.width = 3,
          .height = 1,
          .colour_type = PNG_COLOR_TYPE_PALETTE,
          .bit_depth = 2,
          .bytes = {0b00011000},
          .palette = {{0x11, 0x22, 0x33}, {0x44, 0x55, 0x66}, {0xFF, 0xFF, 0xFF}},
          .palette_alpha = {255, 0}},
         {0x112233, 0x000000, 0xFFFFFF}},
    };
    for (auto& c : cases) {
        write_test_png(path, c.png);
        RgbImage back;
        std::string error;
        ASSERT_TRUE(read_png(path, back, error)) << c.name << ": " << error;
        EXPECT_EQ(back.width, static_cast<int>(c.png.width)) << c.name;
        EXPECT_EQ(back.pixels, c.expected) << c.name;
    }
}

// PNG interlacing spreads a picture over seven passes on an 8x8 grid, so reading a single pass
// would leave gaps. At 11x9 the grid blocks at the right and bottom edges are partial.
TEST_F(PngFile, InterlacedPicturesReadWhole) {
    RgbImage image = distinct_rgb(11, 9);
    TestPng png{.width = 11, .height = 9, .colour_type = PNG_COLOR_TYPE_RGB, .interlaced = true};
    for (uint32_t p : image.pixels) {
        png.bytes.insert(png.bytes.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    }
    write_test_png(path, png);
    RgbImage back;
    std::string error;
    ASSERT_TRUE(read_png(path, back, error)) << error;
    EXPECT_EQ(back.pixels, image.pixels);
}

// Pieces holding zero bytes are given their lengths, since a string made from a plain literal
// would end at the first zero. Width and height go in high byte first, then depth 8 and colour
// type 2 (RGB).
std::string png_header(uint32_t width, uint32_t height) {
    std::string h = "\x89PNG\r\n\x1a\n";
    h += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) h += static_cast<char>(v >> shift);
    }
    h += std::string("\x08\x02\0\0\0", 5);
    return h + std::string("\0\0\0\0", 4);  // the checksum is never reached
}

// The cuts follow the PNG layout: 16 bytes end just before the header's width, and 33 bytes are
// the signature and the complete IHDR chunk, so a new chunk can start there. The claimed length
// 0x7FFF0000 is the 2147418112 in the message.
TEST_F(PngFile, BadFilesAreRefusedWithAReason) {
    ASSERT_TRUE(write_rgb_png(dir + "/good.png", distinct_rgb(64, 64)));
    std::string good = read_file(dir + "/good.png");
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x55;
    struct Case {
        const char* name;
        std::string bytes;
        int max_side;
        std::string error;
    } cases[] = {
        {"not a PNG", "P6\n640 400\n255\n", 16384, "not a PNG file"},
        {"empty", "", 16384, "not a PNG file"},
        {"cut in the header", good.substr(0, 16), 16384, "the file ends early"},
        {"cut in the image data", good.substr(0, good.size() / 2), 16384, "the file ends early, inside its IDAT chunk"},
        {"a text chunk that claims 2 GB", good.substr(0, 33) + std::string("\x7f\xff\0\0tEXtkey", 11), 16384,
         "the file ends early, inside its tEXt chunk of 2147418112 bytes"},
        {"0x0", png_header(0, 0), 16384, "the picture is 0x0: it has no dots"},
        {"no height", png_header(5, 0), 16384, "the picture is 5x0: it has no dots"},
        {"huge", png_header(100000, 100000), 16384,
         "the picture is 100000x100000, larger than the 16384x16384 allowed"},
        {"a header far larger than its file", png_header(8192, 8192), 16384,
         "the file is too small to hold a 8192x8192 picture"},
        {"too tall for the caller", good, 63, "the picture is 64x64, larger than the 63x63 allowed"},
        {"no IHDR first", good.substr(0, 12) + "IDAT" + good.substr(16), 16384, "the PNG header (IHDR) is missing"},
        {"damaged data", flipped, 16384, ""},  // libpng's own words
    };
    for (const auto& c : cases) {
        write_file(path, c.bytes);
        // Starts as a filled 2x2 picture, so the checks below prove that a refusal empties it.
        RgbImage back = distinct_rgb(2, 2);
        std::string error;
        EXPECT_FALSE(read_png(path, back, error, c.max_side)) << c.name;
        if (c.error.empty()) EXPECT_NE(error, "") << c.name;
        else EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.name;
        EXPECT_TRUE(back.pixels.empty()) << c.name;
        EXPECT_EQ(back.width, 0) << c.name;
    }
    RgbImage back;
    std::string error;
    EXPECT_FALSE(read_png(dir + "/missing.png", back, error));
    EXPECT_EQ(error, "cannot open the file: No such file or directory");
}

TEST_F(PngFile, EveryCutOfAFileIsRefused) {
    ASSERT_TRUE(
        write_indexed_png(dir + "/good.png", IndexedImage{3, 2, {0, 1, 2, 2, 1, 0}, {0x102030, 0x405060, 0x708090}}));
    std::string good = read_file(dir + "/good.png");
    // Stops one byte short of the whole file, so even a file lacking just the last byte of its
    // closing checksum must be refused.
    for (std::size_t length = 0; length < good.size(); ++length) {
        write_file(path, good.substr(0, length));
        RgbImage back;
        std::string error;
        EXPECT_FALSE(read_png(path, back, error)) << length;
        EXPECT_NE(error, "") << length;
    }
}

// Each picture breaks one rule: 15 pixels for 4x4, index 2 with two colours, no palette at all, 3
// values for 3x2. The folder listing at the end shows that no partly written file stays behind.
TEST_F(PngFile, AFailedWriteLeavesTheOldFileAndNoOther) {
    write_file(path, "old");
    RgbImage short_of_pixels = distinct_rgb(4, 4);
    short_of_pixels.pixels.pop_back();
    IndexedImage index_outside{2, 1, {0, 2}, {0x000000, 0xFFFFFF}};
    IndexedImage no_palette{2, 1, {0, 0}, {}};
    EXPECT_FALSE(write_rgb_png(path, short_of_pixels));
    EXPECT_FALSE(write_rgb_png(path, RgbImage{}));
    EXPECT_FALSE(write_indexed_png(path, index_outside));
    EXPECT_FALSE(write_indexed_png(path, no_palette));
    EXPECT_FALSE(write_grey_png(path, GreyImage{3, 2, {1, 2, 3}}));
    EXPECT_FALSE(write_rgb_png(dir + "/missing/picture.png", distinct_rgb(2, 2)));
    EXPECT_EQ(read_file(path), "old");
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"picture.png"});
}

}  // namespace
