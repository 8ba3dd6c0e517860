// The streaming picture reader: every kind of PNG and netpbm file as 16-bit RGBA, a band of
// rows at a time, and the files it refuses.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "picture/picture_reader.h"
#include "program_run.h"
#include "test_png.h"

namespace {

using Rgba = std::vector<uint16_t>;

// A literal's bytes, NULs and all.
template <std::size_t n>
std::string bytes(const char (&text)[n]) {
    // The array's size counts the closing NUL, which is not part of the file. Building the string
    // from a plain pointer would stop at the first NUL inside, such as the high byte of a small
    // 16-bit sample.
    return std::string(text, n - 1);
}

// Every dot of the file, read in bands of `band` rows.
Rgba read_all(const std::string& path, int band, std::string& error, PictureLayout* layout = nullptr) {
    PictureReader reader;
    // An empty result stands for failure here and below, with the reason left in error. 32768 is
    // the largest width and height that open accepts.
    if (!reader.open(path, 32768, error)) return {};
    // Copied before any row is read, so a caller has the layout even if the rows fail later.
    if (layout) *layout = reader.layout();
    const PictureLayout& l = reader.layout();
    Rgba all;
    for (int y = 0; y < l.height; y += band) {
        // The last band may be short: 23 rows in bands of 4 make five full bands and one of 3.
        int count = std::min(band, l.height - y);
        // The scratch space is sized by the file's own row length, while the output always has
        // four 16-bit values for each dot.
        std::vector<uint8_t> scratch(count * l.row_bytes());
        Rgba rgba(std::size_t(count) * l.width * 4);
        // Rows from earlier bands are thrown away when a later one fails, so a partly read picture
        // can't pass for a whole one.
        if (!reader.read_rgba16(count, rgba.data(), scratch.data(), error)) return {};
        all.insert(all.end(), rgba.begin(), rgba.end());
    }
    return all;
}

class PictureReading : public ::testing::Test {
protected:
    // Must be declared before path, which is built from it: members are initialised in the order
    // of their declaration.
    std::string dir = make_temp_dir();
    std::string path = dir + "/picture";
};

TEST_F(PictureReading, EveryKindOfPngAsSixteenBitRgba) {
    struct Case {
        const char* name;
        // Fields that a case leaves out keep the defaults of TestPng, so each case spells out only
        // what makes its kind different.
        TestPng png;
        // These are the channels and bytes per sample the reader reports, not those stored in the
        // file. A palette counts as 3 channels, or 4 with transparency; grey with a transparent
        // level counts as 2; samples under 8 bits count as one byte.
        int channels, sample_bytes;
        // Levels are stretched to the full 16 bits. An 8-bit level is multiplied by 257, so 0x12
        // becomes 0x1212, and a 4-bit level by 4369, so 1 becomes 0x1111. Files without
        // transparency get alpha 65535, and so does a palette entry beyond the end of
        // palette_alpha, like the third one in the 2-bit case.
        Rgba expected;
    } cases[] = {
        {"grey 1-bit",
         {.width = 3, .bit_depth = 1, .bytes = {0b10100000}},
         1,
         1,
         {65535, 65535, 65535, 65535, 0, 0, 0, 65535, 65535, 65535, 65535, 65535}},
        {"grey 4-bit",
         {.width = 2, .bit_depth = 4, .bytes = {0x1F}},
         1,
         1,
         {0x1111, 0x1111, 0x1111, 65535, 65535, 65535, 65535, 65535}},
        {"grey 8-bit",
         {.width = 2, .bytes = {0x12, 0xFE}},
         1,
         1,
         {0x1212, 0x1212, 0x1212, 65535, 0xFEFE, 0xFEFE, 0xFEFE, 65535}},
        {"grey 16-bit",
         {.width = 2, .bit_depth = 16, .bytes = {0x12, 0x34, 0xAB, 0xCD}},
         1,
         2,
         {0x1234, 0x1234, 0x1234, 65535, 0xABCD, 0xABCD, 0xABCD, 65535}},
        {"grey with a transparent level",
         {.width = 2, .bytes = {50, 60}, .transparent_grey = 50},
         2,
         1,
         {50 * 257, 50 * 257, 50 * 257, 0, 60 * 257, 60 * 257, 60 * 257, 65535}},
        {"grey and alpha",
         {.colour_type = PNG_COLOR_TYPE_GRAY_ALPHA, .bytes = {200, 128}},
         2,
         1,
         {200 * 257, 200 * 257, 200 * 257, 128 * 257}},
        {"grey and alpha 16-bit",
         {.colour_type = PNG_COLOR_TYPE_GRAY_ALPHA, .bit_depth = 16, .bytes = {0x01, 0x02, 0x80, 0x01}},
         2,
         2,
         {0x0102, 0x0102, 0x0102, 0x8001}},
        {"rgb", {.width = 1, .colour_type = PNG_COLOR_TYPE_RGB, .bytes = {1, 2, 3}}, 3, 1, {257, 514, 771, 65535}},
        {"rgb 16-bit",
         {.colour_type = PNG_COLOR_TYPE_RGB, .bit_depth = 16, .bytes = {0x12, 0x00, 0x34, 0xFF, 0xFF, 0xFE}},
         3,
         2,
         {0x1200, 0x34FF, 0xFFFE, 65535}},
        {"rgba",
         {.colour_type = PNG_COLOR_TYPE_RGB_ALPHA, .bytes = {10, 20, 30, 40}},
         4,
         1,
         {10 * 257, 20 * 257, 30 * 257, 40 * 257}},
        {"rgba 16-bit",
         {.colour_type = PNG_COLOR_TYPE_RGB_ALPHA, .bit_depth = 16, .bytes = {0, 1, 0, 2, 0, 3, 0, 4}},
         4,
         2,
         {1, 2, 3, 4}},
        {"palette",
         {.width = 2,
          .colour_type = PNG_COLOR_TYPE_PALETTE,
          .bytes = {1, 0},
          .palette = {{0x11, 0x22, 0x33}, {0x44, 0x55, 0x66}}},
         3,
         1,
         {0x4444, 0x5555, 0x6666, 65535, 0x1111, 0x2222, 0x3333, 65535}},
        {"palette 2-bit with transparency",
         {.width = 3,
          .colour_type = PNG_COLOR_TYPE_PALETTE,
          .bit_depth = 2,
          .bytes = {0b00011000},
          .palette = {{0x11, 0x22, 0x33}, {0x44, 0x55, 0x66}, {0xFF, 0xFF, 0xFF}},
          .palette_alpha = {255, 7}},
         4,
         1,
         {0x1111, 0x2222, 0x3333, 65535, 0x4444, 0x5555, 0x6666, 7 * 257, 65535, 65535, 65535, 65535}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_test_png(path, c.png);
        std::string error;
        PictureLayout layout;
        // EXPECT lets the other cases run after a mismatch. The same path is written anew for each
        // case, and read_all opens it with a new reader.
        EXPECT_EQ(read_all(path, 1, error, &layout), c.expected) << error;
        EXPECT_EQ(layout.format, PictureFormat::png);
        EXPECT_EQ(layout.channels, c.channels);
        EXPECT_EQ(layout.sample_bytes, c.sample_bytes);
    }
}

// Distinct values in every channel, row and column, so a swapped channel or a shifted row shows.
std::vector<uint8_t> distinct_rgb16(int width, int height) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                // The mask keeps the sum within 16 bits, since it can pass 65535 at the right
                // edge. For x 1, y 2, c 1 it is 977 + 262 + 20011 = 21250, or 0x5302.
                int v = (x * 977 + y * 131 + c * 20011) & 0xFFFF;
                // The high byte goes first, as PNG and PAM both store 16-bit samples, so one byte
                // list serves for either format.
                bytes.push_back(uint8_t(v >> 8));
                bytes.push_back(uint8_t(v));
            }
        }
    }
    return bytes;
}

// Works out the expected dots from the bytes alone, without the reader. The list must hold whole
// dots of six bytes, since the loop reads all six at each step.
Rgba rgba_of_rgb16(const std::vector<uint8_t>& bytes) {
    Rgba rgba;
    for (std::size_t i = 0; i < bytes.size(); i += 6) {
        // For the dot at i = 6, channel 1 comes from bytes 8 and 9. The shift binds tighter than
        // the bitwise or, so no brackets are needed.
        for (int c = 0; c < 3; ++c) rgba.push_back(uint16_t(bytes[i + 2 * c] << 8 | bytes[i + 2 * c + 1]));
        rgba.push_back(65535);
    }
    return rgba;
}

TEST_F(PictureReading, BandsOfAnySizeGiveTheSameRows) {
    std::vector<uint8_t> bytes = distinct_rgb16(29, 23);
    Rgba expected = rgba_of_rgb16(bytes);
    // In an interlaced PNG the dots of one row are spread over passes, and the odd rows come only
    // in the last one. Even a band of one row must still come out complete and in order.
    for (bool interlaced : {false, true}) {
        write_test_png(path, {.width = 29,
                              .height = 23,
                              .colour_type = PNG_COLOR_TYPE_RGB,
                              .bit_depth = 16,
                              .bytes = bytes,
                              .interlaced = interlaced});
        // One row at a time, a size that doesn't divide 23, and the whole picture at once.
        for (int band : {1, 4, 23}) {
            std::string error;
            EXPECT_EQ(read_all(path, band, error), expected)
                << "band " << band << " interlaced " << interlaced << error;
        }
    }
    std::string pam = "P7\nWIDTH 29\nHEIGHT 23\nDEPTH 3\nMAXVAL 65535\nTUPLTYPE RGB\nENDHDR\n";
    // The PAM header is followed by the very bytes given to the PNG, so the expected dots stay the
    // same.
    write_file(path, pam + std::string(bytes.begin(), bytes.end()));
    std::string error;
    EXPECT_EQ(read_all(path, 5, error), expected) << error;

    PictureReader reader;
    ASSERT_TRUE(reader.open(path, 32768, error));
    // Room for 24 rows although the picture has 23: the request must be refused because of the row
    // count, and the buffer is large enough even if it were not.
    std::vector<uint8_t> rows(24 * reader.layout().row_bytes());
    EXPECT_FALSE(reader.read_rows(24, rows.data(), error));
}

TEST_F(PictureReading, EveryKindOfNetpbmFile) {
    struct Case {
        const char* name;
        // Cases with a NUL in their data need the bytes helper; the others can be plain literals.
        std::string bytes;
        PictureFormat format;
        int channels;
        // Samples are scaled by the file's maximum value and rounded: with maxval 1000, 500 gives
        // 32767.5 and so 32768, and with maxval 15, 5 gives 21845. In PBM a 1 is black, whereas in
        // a PAM with maxval 1 it is white. A maxval above 255 means two bytes for each raw sample.
        Rgba expected;
    } cases[] = {
        {"PBM raw, bits past the width ignored",
         bytes("P4\n10 1\n\xA0\xFF"),
         PictureFormat::pbm,
         1,
         {0,     0,     0,     65535, 65535, 65535, 65535, 65535, 0,     0,     0,     65535, 65535, 65535,
          65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535,
          65535, 65535, 65535, 65535, 0,     0,     0,     65535, 0,     0,     0,     65535}},
        {"PBM plain",
         "P1\n# a comment\n3 1\n1 01",
         PictureFormat::pbm,
         1,
         {0, 0, 0, 65535, 65535, 65535, 65535, 65535, 0, 0, 0, 65535}},
        {"PGM raw",
         "P5 2 1 255\n\x10\xF0",
         PictureFormat::pgm,
         1,
         {0x1010, 0x1010, 0x1010, 65535, 0xF0F0, 0xF0F0, 0xF0F0, 65535}},
        {"PGM raw 16-bit", bytes("P5\n1 1\n65535\n\x12\x34"), PictureFormat::pgm, 1, {0x1234, 0x1234, 0x1234, 65535}},
        {"PGM with maxval 1000",
         bytes("P5\n2 1\n1000\n\x01\xF4\x03\xE8"),
         PictureFormat::pgm,
         1,
         {32768, 32768, 32768, 65535, 65535, 65535, 65535, 65535}},
        {"PGM plain",
         "P2\n2 1 #c\n15\n15 5\n",
         PictureFormat::pgm,
         1,
         {65535, 65535, 65535, 65535, 21845, 21845, 21845, 65535}},
        {"PPM raw", "P6\n1 1\n255\n\x01\x02\x03", PictureFormat::ppm, 3, {257, 514, 771, 65535}},
        {"PPM plain 16-bit", "P3 1 1 65535 1 2 65535", PictureFormat::ppm, 3, {1, 2, 65535, 65535}},
        {"PAM grey and alpha",
         "P7\n# made by hand\nWIDTH 1\nHEIGHT 1\nDEPTH 2\nMAXVAL 255\nTUPLTYPE GRAYSCALE_ALPHA\nENDHDR\n\x80\x40",
         PictureFormat::pam,
         2,
         {0x8080, 0x8080, 0x8080, 0x4040}},
        {"PAM RGBA 16-bit",
         bytes("P7\nWIDTH 1\nHEIGHT 1\nDEPTH 4\nMAXVAL 65535\nENDHDR\n\0\1\0\2\0\3\0\4"),
         PictureFormat::pam,
         4,
         {1, 2, 3, 4}},
        {"PAM black and white",
         bytes("P7\nWIDTH 2\nHEIGHT 1\nDEPTH 1\nMAXVAL 1\nTUPLTYPE BLACKANDWHITE\nENDHDR\n\1\0"),
         PictureFormat::pam,
         1,
         {65535, 65535, 65535, 65535, 0, 0, 0, 65535}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(path, c.bytes);
        std::string error;
        PictureLayout layout;
        EXPECT_EQ(read_all(path, 1, error, &layout), c.expected) << error;
        EXPECT_EQ(layout.format, c.format);
        EXPECT_EQ(layout.channels, c.channels);
    }
}

TEST_F(PictureReading, LongTextsAreSkipped) {
    // The long text is there only to be passed over: the two dots, 3 and 4, must still come out as
    // 771 and 1028.
    write_test_png(path, {.width = 2, .bytes = {3, 4}, .comment = std::string(300000, 'c')});
    std::string error;
    EXPECT_EQ(read_all(path, 1, error), (Rgba{771, 771, 771, 65535, 1028, 1028, 1028, 65535})) << error;
}

TEST_F(PictureReading, TheContentSaysTheFormatNotTheName) {
    // Each file has the other format's ending. Both hold a single grey dot of level 7, so one
    // expected value fits the two.
    write_test_png(dir + "/looks.pgm", {.width = 1, .bytes = {7}});
    write_file(dir + "/looks.png", "P5 1 1 255\n\x07");
    for (const char* name : {"/looks.pgm", "/looks.png"}) {
        std::string error;
        EXPECT_EQ(read_all(dir + name, 1, error), (Rgba{7 * 257, 7 * 257, 7 * 257, 65535})) << name << error;
    }
}

// A PNG's signature and header, then one chunk of `type` that claims `length` bytes but holds four.
std::string png_with_chunk(const char* type, uint32_t length) {
    auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    // Width 4, height 4, then five bytes: bit depth 8 and zeros for colour type, compression,
    // filter and interlace. The explicit length 5 keeps those zeros in the string.
    std::string ihdr = "IHDR" + be32(4) + be32(4) + std::string("\x08\0\0\0\0", 5);
    // The length of 13 counts only the chunk's data, but the checksum also covers the four letters
    // of the type, hence 17 bytes.
    std::string bytes = std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr +
                        be32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(ihdr.data()), 17)));
    // No checksum of its own is added after the four bytes, so the file ends there whatever length
    // was claimed.
    return bytes + be32(length) + type + "abcd";
}

TEST_F(PictureReading, BadFilesAreRefusedWithAReason) {
    write_test_png(dir + "/good.png", {.width = 64,
                                       .height = 64,
                                       .colour_type = PNG_COLOR_TYPE_RGB,
                                       .bytes = std::vector<uint8_t>(64 * 64 * 3, 0x5A)});
    // Cutting this at 20 bytes ends it after the width: 8 bytes of signature, 4 of length, 4 of
    // type and 4 of width. The height is in bytes 20 to 23, which is why the case with no rows
    // puts zeros there.
    std::string good = read_file(dir + "/good.png");
    struct Case {
        const char* name;
        std::string bytes;
        std::string error;  // the start of the message
    } cases[] = {
        {"empty", "", "empty"},
        {"something else", "GIF89a......", "not a picture this program reads"},
        {"a PNG cut in its header", good.substr(0, 20), "a damaged PNG file: the file ends early"},
        {"a PNG of no rows", png_with_chunk("IEND", 0).replace(20, 4, std::string(4, '\0')), "a damaged PNG file"},
        {"a text chunk longer than the file", png_with_chunk("tEXt", 0x40000000),
         "a damaged PNG file: the file ends early, inside its tEXt chunk of 1073741824 bytes"},
        {"a PGM of 0x5", "P5 0 5 255\n", "the picture is 0x5: it has no dots"},
        {"a PGM over the limit", "P5 40000 2 255\n", "the picture is 40000x2, larger than the 32768x32768 allowed"},
        {"a PGM with more rows than bytes", "P5 100 100 255\n" + std::string(50, 'x'), "too small to hold a 100x100"},
        {"a PGM without maxval", "P5 2 2\n", "a damaged netpbm header"},
        {"a PGM of maxval 0", "P5 1 1 0\nx", "a netpbm file whose maximum value is 0"},
        {"a PAM of five channels", "P7\nWIDTH 1\nHEIGHT 1\nDEPTH 5\nMAXVAL 255\nENDHDR\n12345",
         "a PAM file of 5 channels"},
        {"a PAM without ENDHDR", "P7\nWIDTH 1\nHEIGHT 1\n", "a damaged PAM header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(path, c.bytes);
        PictureReader reader;
        std::string error;
        // The refusal must come from open itself, before any row is asked for. The 100x100 PGM
        // needs 10000 bytes and has 50, which can be told from the file's size.
        EXPECT_FALSE(reader.open(path, 32768, error));
        // Only the start is compared, so a message may go on with details. A message shorter than
        // expected fails the comparison without an error from substr.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    }
}

TEST_F(PictureReading, RowsCutShortAreAnErrorWhenReached) {
    write_test_png(dir + "/good.png", {.width = 256,
                                       .height = 64,
                                       .colour_type = PNG_COLOR_TYPE_RGB,
                                       .bit_depth = 16,
                                       .bytes = distinct_rgb16(256, 64)});
    // Taking 200 bytes off the end removes the 12-byte IEND chunk and part of what stands before
    // it, while the header stays whole. The plain PPM needs six samples and has five; its trailing
    // blanks add bytes but no sample.
    std::string png = read_file(dir + "/good.png");
    const std::pair<const char*, std::string> cases[] = {
        {"PNG", png.substr(0, png.size() - 200)},
        {"PPM plain", "P3 2 1 255 1 2 3 4 5        "},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        write_file(path, bytes);
        std::string error;
        // A band of 64 covers either picture in one read, so the missing data is met in that read
        // and read_all gives back nothing.
        EXPECT_TRUE(read_all(path, 64, error).empty());
        EXPECT_NE(error.find("ends early"), std::string::npos) << error;
    }
}

TEST_F(PictureReading, OnlyRegularFilesAreOpened) {
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // reader that simply opened it would hang the test.
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {dir + "/fifo", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {dir, "a folder, not a picture"},
        {dir + "/missing.png", "no such file"},
    };
    for (const auto& [where, message] : cases) {
        PictureReader reader;
        std::string error;
        EXPECT_FALSE(reader.open(where, 32768, error)) << where;
        // The whole message is compared here, so a folder and a missing file must each be told
        // apart from other things that are not regular files.
        EXPECT_EQ(error, message) << where;
    }
}

}  // namespace
