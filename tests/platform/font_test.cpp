/*
 * Checks the built-in 16-row font and the generator that makes such tables from BDF files. The
 * first tests fetch glyphs by character code, turn their packed bits into text drawings and
 * compare those with expected ones, so a mismatch can be read as a picture. The last test writes
 * two tiny fonts, runs the built bdf_to_table on them and reads the arrays back out of the C++
 * source it produced, with no need to compile it.
 */
#include "platform/text/font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

// Glyphs as drawn: '#' a set dot, '.' a clear one, top row first.
using Art = std::vector<std::string>;

// A half-width glyph is 16 bytes, one for each row, with the leftmost dot in the top bit: 0x7C
// comes out as .#####.. here.
Art half_art(const uint8_t* rows) {
    Art art;
    for (int r = 0; r < 16; ++r) {
        std::string line;
        for (int d = 0; d < 8; ++d) line += rows[r] & (0x80 >> d) ? '#' : '.';
        art.push_back(line);
    }
    return art;
}

// A full-width glyph is 32 bytes, two for each row, left half first. Dot 9 of row 3 is found in
// byte 3 * 2 + 1 = 7 under the mask 0x80 >> 1 = 0x40.
Art full_art(const uint8_t* rows) {
    Art art;
    for (int r = 0; r < 16; ++r) {
        std::string line;
        for (int d = 0; d < 16; ++d) line += rows[r * 2 + d / 8] & (0x80 >> (d % 8)) ? '#' : '.';
        art.push_back(line);
    }
    return art;
}

TEST(Font, HalfWidthGlyphsSitInTheirCells) {
    struct Case {
        uint8_t code;
        Art art;
    } cases[] = {
        {'A',
         {"........", "...#....", "...#....", "..#.#...", "..#.#...", "..#.#...", ".#...#..", ".#...#..", ".#...#..",
          ".#####..", "#.....#.", "#.....#.", "#.....#.", "#.....#.", "........", "........"}},
        // JIS X 0201 has the yen sign where ASCII has the backslash.
        {0x5C,
         {"#.....#.", "#.....#.", ".#...#..", ".#...#..", ".#...#..", "..#.#...", "..#.#...", "#######.", "...#....",
          "#######.", "...#....", "...#....", "...#....", "...#....", "........", "........"}},
        {' ',
         {"........", "........", "........", "........", "........", "........", "........", "........", "........",
          "........", "........", "........", "........", "........", "........", "........"}},
    };
    for (const auto& c : cases) {
        const uint8_t* rows = half_width_glyph(c.code);
        // The drawing below reads 16 bytes through this pointer, so a missing glyph has to end the
        // test here.
        ASSERT_NE(rows, nullptr) << int(c.code);
        EXPECT_EQ(half_art(rows), c.art) << "code " << std::hex << int(c.code);
    }
}

TEST(Font, FullWidthGlyphsSitInTheirCells) {
    struct Case {
        uint16_t jis;
        const char* what;
        Art art;
    } cases[] = {
        {0x2227,
         "down triangle",
         {"................", "................", ".##############.", "..############..", "..############..",
          "...##########...", "...#########....", "....########....", "....#######.....", ".....######.....",
          ".....#####......", "......###.......", "......###.......", ".......#........", ".......#........",
          "................"}},
        {0x4E29,
         "ritsu",
         {"........#.......", "........#.......", "........#.......", "..#############.", "...........#....",
          "....#......#....", "....#......#....", ".....#.....#....", ".....#.....#....", ".....#....#.....",
          "......#...#.....", "......#...#.....", "......#..#......", ".........#......", ".###############",
          "................"}},
        {0x424E,
         "tai",
         {"....#.....#.....", "....#.....#.....", "....#.....#.....", "....#.....#.....", "...#.###########",
          "...#.....###....", "...#.....###....", "..##....#.#.#...", ".#.#....#.#.#...", "...#...#..#..#..",
          "...#..#...#...#.", "...#.#..######.#", "...#......#.....", "...#......#.....", "...#......#.....",
          "...#......#....."}},
    };
    for (const auto& c : cases) {
        const uint8_t* rows = full_width_glyph(c.jis);
        ASSERT_NE(rows, nullptr) << c.what;
        EXPECT_EQ(full_art(rows), c.art) << c.what;
    }
    // Both triangles must be present before they are drawn; the next check then shows that the two
    // codes do not answer with one and the same shape.
    ASSERT_NE(full_width_glyph(0x2225), nullptr);  // up triangle
    EXPECT_NE(full_art(full_width_glyph(0x2225)), full_art(full_width_glyph(0x2227)));
}

TEST(Font, CodesWithoutGlyphAnswerNull) {
    // These codes lie outside the printable ASCII range and the half-width katakana, whose block
    // starts at A1h.
    for (int code : {0x00, 0x7F, 0x80, 0xA0}) EXPECT_EQ(half_width_glyph(uint8_t(code)), nullptr) << code;
    // Both bytes of a JIS code run from 21h to 7Eh. 2120h, 217Fh and 7E7Fh miss that in the second
    // byte, 7F21h in the first, and A4A2h has the high bits set. 2F21h is within range but has no
    // glyph, so the range check alone is not enough to answer it.
    for (int jis : {0x0000, 0x0041, 0x2120, 0x2F21, 0x217F, 0x7F21, 0x7E7F, 0xA4A2})
        EXPECT_EQ(full_width_glyph(uint16_t(jis)), nullptr) << std::hex << jis;
    EXPECT_NE(full_width_glyph(0x2121), nullptr);  // the ideographic space: present though blank
    EXPECT_NE(half_width_glyph(0xB1), nullptr);    // half-width katakana
}

// The generator on a small hand-made font: glyphs smaller than the cell, shifted by their
// bounding boxes, placed against the baseline 14 rows down.
std::vector<int> table(const std::string& source, const std::string& name) {
    // Collects the numbers between the braces of the array called name. They are read as decimal,
    // the stream's default, and reading ends where the next text is no number, such as the closing
    // brace. An array that is not found gives an empty list, which the size checks of the caller
    // then catch.
    std::vector<int> bytes;
    const auto start = source.find(name + "[");
    if (start == std::string::npos) return bytes;
    std::istringstream in(source.substr(source.find('{', start) + 1));
    int value;
    char comma;
    while (in >> value) {
        bytes.push_back(value);
        in >> comma;
    }
    return bytes;
}

TEST(Font, GeneratorPlacesGlyphsByTheirBoundingBoxes) {
    const std::string dir = make_temp_dir();
    // BBX gives width, height, x offset and y offset. With the baseline 14 rows down, the top row
    // of a glyph is 14 - y offset - height: small starts at 14 - 0 - 3 = 11, descender at 14 + 2 -
    // 2 = 14, whole at 14 + 2 - 16 = 0. The x offset shifts the bits right, so F8 moved by 1
    // becomes 7C and F0 moved by 2 becomes 3C.
    write_file(dir + "/half.bdf",
               "STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -2\nSTARTPROPERTIES 2\nFONT_DESCENT 2\nFONT_ASCENT 14\n"
               "ENDPROPERTIES\nCHARS 3\n"
               "STARTCHAR small\nENCODING 65\nBBX 5 3 1 0\nBITMAP\nF8\n88\nF8\nENDCHAR\n"
               "STARTCHAR descender\nENCODING 103\nBBX 4 2 2 -2\nBITMAP\nF0\n90\nENDCHAR\n"
               "STARTCHAR whole\nENCODING 200\nBBX 8 16 0 -2\nBITMAP\n"
               "81\n42\n24\n18\n18\n24\n42\n81\n81\n42\n24\n18\n18\n24\n42\n81\nENDCHAR\n"
               "ENDFONT\n");
    // The encodings are JIS codes in decimal: 8482 is 2122h, 8483 is 2123h and 32639 is 7F7Fh.
    // This font states no descent, and its glyphs are still placed by the ascent of 14.
    write_file(dir + "/full.bdf",
               "STARTFONT 2.1\nFONTBOUNDINGBOX 16 16 0 -2\nSTARTPROPERTIES 1\nFONT_ASCENT 14\nENDPROPERTIES\n"
               "CHARS 3\n"
               "STARTCHAR bar\nENCODING 8482\nBBX 6 2 3 5\nBITMAP\nFC\n84\nENDCHAR\n"
               "STARTCHAR wide\nENCODING 8483\nBBX 16 1 0 -2\nBITMAP\n8001\nENDCHAR\n"
               "STARTCHAR outside\nENCODING 32639\nBBX 16 1 0 0\nBITMAP\nFFFF\nENDCHAR\n"
               "ENDFONT\n");
    const std::string out = dir + "/table.cpp";
    const std::string command =
        std::string(DOTWEAVE_BUILD_DIR) + "/bdf_to_table " + dir + "/half.bdf " + dir + "/full.bdf " + out;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string source = read_file(out);

    const auto half = table(source, "font_half_glyphs");
    const auto half_present = table(source, "font_half_present");
    // The half-width table has room for all 256 codes at 16 bytes each, so a code times 16 is the
    // offset of its glyph, whether it is present or not.
    ASSERT_EQ(half.size(), 256u * 16);
    ASSERT_EQ(half_present.size(), 256u);
    auto half_rows = [&](int code) {
        return std::vector<int>(half.begin() + code * 16, half.begin() + code * 16 + 16);
    };
    // Three rows ending on the baseline (rows 11..13), one dot in from the left.
    EXPECT_EQ(half_rows(65), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7C, 0x44, 0x7C, 0, 0}));
    // Below the baseline: rows 14 and 15, two dots in.
    EXPECT_EQ(half_rows(103), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3C, 0x24}));
    EXPECT_EQ(half_rows(200), (std::vector<int>{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81, 0x81, 0x42, 0x24, 0x18,
                                                0x18, 0x24, 0x42, 0x81}));
    EXPECT_EQ(half_present[65] + half_present[103] + half_present[200], 3);
    // Code 66 is not in the font, and its flag is what tells a missing glyph from a blank one.
    EXPECT_EQ(half_present[66], 0);

    const auto full = table(source, "font_full_glyphs");
    const auto full_present = table(source, "font_full_present");
    ASSERT_EQ(full.size(), 94u * 94 * 32);
    ASSERT_EQ(full_present.size(), 94u * 94);
    // The index counts cells from 2121h, 94 to a row: (first byte - 21h) * 94 + (second byte -
    // 21h). So 2122h is index 1 and 2123h is index 2.
    auto full_rows = [&](int index) {
        return std::vector<int>(full.begin() + index * 32, full.begin() + index * 32 + 32);
    };
    std::vector<int> bar(32, 0);  // JIS 2122h: rows 7..8, three dots in
    // The top row is 14 - 5 - 2 = 7. FC shifted right by three dots spills into the second byte:
    // FC00h >> 3 = 1F80h, and 8400h >> 3 = 1080h for the row below.
    bar[7 * 2] = 0x1F, bar[7 * 2 + 1] = 0x80, bar[8 * 2] = 0x10, bar[8 * 2 + 1] = 0x80;
    EXPECT_EQ(full_rows(1), bar);
    std::vector<int> wide(32, 0);  // JIS 2123h: the bottom row, both edges
    wide[15 * 2] = 0x80, wide[15 * 2 + 1] = 0x01;
    EXPECT_EQ(full_rows(2), wide);
    int present = 0;
    for (int p : full_present) present += p;
    EXPECT_EQ(present, 2);  // 7F7Fh lies outside the JIS rows
}

}  // namespace
