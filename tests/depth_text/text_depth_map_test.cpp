// Text laid out to fill the picture, drawn at its level over the far plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "depth_text/text_depth_map.h"
#include "depth_text/text_layout.h"

namespace {

// Three UTF-8 bytes each and no spaces, so wrapping has to break between characters.
const char* const japanese =
    "\xE3\x82\xB9\xE3\x83\x86\xE3\x83\xAC\xE3\x82\xAA\xE3\x82\xB0\xE3\x83\xA9\xE3\x83\xA0"
    "\xE3\x81\xAE\xE4\xB8\xAD\xE3\x81\xAB\xE9\x9A\xA0\xE3\x82\x8C\xE3\x81\x9F\xE6\x96\x87"
    "\xE5\xAD\x97\xE3\x82\x92\xE8\xA6\x8B\xE3\x81\xA4\xE3\x81\x91\xE3\x82\x88\xE3\x81\x86";  // 21 kana and kanji

// The characters of one laid-out line as code points, so that tests can compare text without
// looking at glyph bitmaps.
std::u32string line_text(const std::vector<TextGlyph>& line) {
    std::u32string text;
    for (const TextGlyph& g : line) text += g.character;
    return text;
}

// Goes through text_box first, because the layout is given the box that belongs to a picture size
// and not the picture size itself.
TextLayout layout_of(const char* text, bool wrap, int width, int height) {
    TextBox box = text_box(width, height);
    return lay_out_text(text_glyphs(text), wrap, box.width, box.height);
}

TEST(TextLayout, WrappingFillsAWidePictureWithSeveralLines) {
    EXPECT_EQ(layout_of(japanese, false, 1920, 1080).lines.size(), 1u);
    TextLayout wrapped = layout_of(japanese, true, 1920, 1080);
    EXPECT_EQ(wrapped.lines.size(), 3u);
    // The sum over the lines shows that wrapping neither drops nor repeats a glyph.
    std::size_t glyphs = 0;
    for (const auto& line : wrapped.lines) glyphs += line.size();
    EXPECT_EQ(glyphs, 21u);
}

TEST(TextLayout, WordsStayWholeAndClosingMarksDoNotStartALine) {
    TextLayout words = layout_of("hello world again and again", true, 400, 400);
    // With a single line the checks below would pass without any break having been tested, so the
    // test stops here.
    ASSERT_GT(words.lines.size(), 1u);
    for (const auto& line : words.lines) {
        std::u32string text = line_text(line);
        EXPECT_NE(text.front(), U' ');
        EXPECT_NE(text.back(), U' ');
        for (std::u32string word : {U"hello", U"world", U"again", U"and"}) {
            // Two letters are enough to tell the words apart ("ag" for again, "an" for and). Where
            // they are found, the whole word has to follow on the same line; a word that is not on
            // this line is passed over.
            std::size_t at = text.find(word.substr(0, 2));
            if (at != std::u32string::npos) {
                EXPECT_EQ(text.compare(at, word.size(), word), 0) << "a word was broken";
            }
        }
    }
    // "a, i, u, e, o (comma) ka ki ku ke ko (full stop)" in a square: several lines, none starting with a mark.
    TextLayout kana = layout_of(
        "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A\xE3\x80\x81"
        "\xE3\x81\x8B\xE3\x81\x8D\xE3\x81\x8F\xE3\x81\x91\xE3\x81\x93\xE3\x80\x82",
        true, 400, 400);
    ASSERT_GT(kana.lines.size(), 1u);
    for (const auto& line : kana.lines) {
        EXPECT_NE(line.front().character, U'\u3001');
        EXPECT_NE(line.front().character, U'\u3002');
    }
}

// Encodes up to U+FFFF in one to three bytes, which covers the scripts used here; a character
// beyond that would need a fourth byte and must not be passed in.
std::string utf8_of(const std::u32string& text) {
    std::string bytes;
    for (char32_t c : text) {
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | c >> 6);
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // The top 4 bits go in the lead byte and 6 in each of the next two: U+3042 gives E3 81
            // 82. Shifts bind tighter than & and |, so these need no further brackets.
            bytes += static_cast<char>(0xE0 | c >> 12);
            bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

// In a tall picture every text takes several lines, each broken only where its script allows:
// between words in the alphabets, between characters in Japanese but never before a closing
// mark or small kana, nor after an opening mark.
TEST(TextLayout, LinesBreakWhereEachScriptAllows) {
    // Pieces are the shortest runs that may stand on a line of their own, so a closing mark or
    // small kana is joined to the character before it and an opening mark to the one after.
    struct Case {
        const char* script;
        std::u32string text;
        std::vector<std::u32string> pieces;  // what lines are made of, whole
    };
    const Case cases[] = {
        {"Latin", U"stereo pictures hide a shape", {U"stereo", U"pictures", U"hide", U"a", U"shape"}},
        {"Cyrillic", U"ПРИВЕТ МИР", {U"ПРИВЕТ", U"МИР"}},
        {"Greek", U"ΚΑΛΗΜΕΡΑ ΚΟΣΜΕ ΤΡΙΑ", {U"ΚΑΛΗΜΕΡΑ", U"ΚΟΣΜΕ", U"ΤΡΙΑ"}},
        {"Japanese",
         U"あい、うえ。「かき」くっけー",
         {U"あ", U"い、", U"う", U"え。", U"「か", U"き」", U"くっ", U"けー"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A narrow, tall box forces breaks in each of the texts; the ASSERT below makes sure of
        // it.
        TextLayout layout = layout_of(utf8_of(c.text).c_str(), true, 200, 2000);
        ASSERT_GT(layout.lines.size(), 1u);
        std::u32string joined;
        for (const auto& line : layout.lines) {
            std::u32string text = line_text(line);
            // The line is a run of whole pieces, with the spaces between them.
            std::u32string rest = text;
            // Takes whole pieces off the front until nothing is left. A line "い、う" loses "い、" and
            // then "う"; had the line ended between "い" and its comma, the "い" left over would
            // match no piece. No piece is the beginning of another in its case, so the first match
            // is the right one, and as no piece is empty the loop ends.
            while (!rest.empty()) {
                auto piece = std::find_if(c.pieces.begin(), c.pieces.end(),
                                          [&](const std::u32string& p) { return rest.rfind(p, 0) == 0; });
                ASSERT_NE(piece, c.pieces.end()) << "a line breaks inside a piece at: " << utf8_of(rest);
                rest.erase(0, piece->size());
                // Takes one space only, so a doubled space inside a line fails at the next search.
                if (!rest.empty() && rest.front() == U' ') rest.erase(0, 1);
            }
            joined += text;
        }
        std::u32string without_spaces = c.text;
        // Spaces are removed from both sides, so the comparison does not depend on whether a space
        // at a break is kept or dropped.
        std::erase(without_spaces, U' ');
        std::erase(joined, U' ');
        EXPECT_EQ(utf8_of(joined), utf8_of(without_spaces)) << "every character once, in order";
    }
}

// The picture holds the glyphs themselves, scaled: sampled in the middle of each glyph dot it
// gives the font's bitmap back.
TEST(TextDepthMap, TheGlyphScaledToFillThePicture) {
    const int width = 640, height = 400, level = 9;
    std::string problem;
    std::optional<GreyPicture> picture = depth_map_of_text("A", width, height, level, false, problem);
    ASSERT_TRUE(picture) << problem;
    std::set<int> greys(picture->grey.begin(), picture->grey.end());
    // Exactly two greys, the far plane at 0 and the text at 9 * 17 = 153: scaling must not blend
    // the edges into values between, which would be depths of their own. Level 15 would give 255.
    EXPECT_EQ(greys, (std::set<int>{0, level * 17}));

    TextBox box = text_box(width, height);
    // The smaller ratio wins, so that the 8 by 16 glyph fits the box both ways. Here the height is
    // the limit, as the last check of this test confirms.
    double scale = std::min(box.width / 8.0, box.height / 16.0);
    double left = (width - 8 * scale) / 2, top = (height - 16 * scale) / 2;
    // Copied, because the TextGlyphs it is taken from is a temporary that is gone after this
    // statement.
    const TextGlyph glyph = text_glyphs("A").lines[0][0];
    for (int gy = 0; gy < 16; ++gy) {
        for (int gx = 0; gx < 8; ++gx) {
            // Half a dot is added to land in the middle of the scaled dot, where rounding at its
            // edges can't change the answer.
            int x = static_cast<int>(left + (gx + 0.5) * scale), y = static_cast<int>(top + (gy + 0.5) * scale);
            bool drawn = picture->grey[static_cast<std::size_t>(y) * width + x] != 0;
            // The leftmost dot is the highest bit of the row byte, hence 80h shifted right by gx.
            EXPECT_EQ(drawn, (glyph.rows[gy] & (0x80 >> gx)) != 0) << gx << "," << gy;
        }
    }
    // Filled: the text's height is the box's.
    EXPECT_NEAR(16 * scale, box.height, 1e-9);
}

TEST(TextDepthMap, TextThatCannotBeDrawnIsRefusedWithItsReason) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // The message counts bytes from 1: in "bad \xFF" the wrong byte has index 4 and is reported as
    // byte 5. Characters without a glyph are listed together in one message, and blank text gets
    // the same answer as empty text.
    for (Case c : {Case{"smile \xF0\x9F\x98\x80 snow \xE2\x98\x83", "the fonts have no U+1F600, U+2603"},
                   Case{"bad \xFF", "the text is not UTF-8 (at byte 5)"}, Case{"   ", "the text has nothing to draw"},
                   Case{"", "the text has nothing to draw"}}) {
        std::string problem;
        EXPECT_FALSE(depth_map_of_text(c.text, 640, 400, 15, true, problem)) << c.text;
        EXPECT_EQ(problem, c.problem);
    }
}

TEST(TextDepthMap, TinyPicturesDoNotBreakIt) {
    // A picture of 0 by 0 is still a result, with no pixels in it, and not a refusal. The others
    // leave hardly any room in one direction or both.
    for (auto [width, height] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{3, 200}, std::pair{5000, 2}}) {
        std::string problem;
        std::optional<GreyPicture> picture = depth_map_of_text("AB", width, height, 15, true, problem);
        // Stops before the picture is dereferenced below.
        ASSERT_TRUE(picture) << width << "x" << height;
        EXPECT_EQ(picture->grey.size(), static_cast<std::size_t>(width) * height);
    }
}

}  // namespace
