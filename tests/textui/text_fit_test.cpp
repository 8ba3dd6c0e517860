/*
 * Checks how text is cut to a byte limit without splitting a double-byte character. Names over the
 * limit lose bytes in the middle, marked by "~", and paths lose their start, marked by "...". The
 * mark counts towards the limit, and a result may end up shorter than it.
 */
#include "textui/text_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "ソ" is 83h 5Ch: its trail byte looks like a "\", so cuts must walk characters from the front.
const std::string so = "\x83\x5c";

TEST(TextFit, AShortenedNameKeepsItsStartAndEndOnCharacterBoundaries) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    // Limit 13 is 6 bytes, the mark and 6 bytes; a start that stops at 5 leaves 7 for the end.
    const Case cases[] = {
        {"13 bytes as they are", "EXACTLY_13.B1", "EXACTLY_13.B1"},
        {"14 bytes lose a middle byte", "EXACTLY_014.B1", "EXACTL~014.B1"},
        {"a directory keeps its \\", "a_directory_with_a_long_name\\", "a_dire~_name\\"},
        {"a double-byte character at the cut of the start goes", "ABCDE" + so + "FGHIJKLM.B1", "ABCDE~JKLM.B1"},
        {"a double-byte character in the end stays whole", "ABCDEFGHIJ" + so + "X.B1", "ABCDEF~" + so + "X.B1"},
        {"a double-byte end that does not fit goes", "ABCDEFGHIJK" + so + "XY.B1", "ABCDEF~XY.B1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = shortened_in_middle(c.text, 13);
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(shown.size(), 13u);
    }
}

TEST(TextFit, AShortenedPathKeepsItsEnd) {
    EXPECT_EQ(shortened_from_left("A:\\SHORT", 20), "A:\\SHORT");
    EXPECT_EQ(shortened_from_left("A:\\LONGER\\NAME.B1", 12), "...R\\NAME.B1");
    // Eight bytes fit after the dots, but the eighth from the end is a trail byte, so seven stay.
    EXPECT_EQ(shortened_from_left("A:\\X" + so + "NAME.B1", 11), "...NAME.B1") << "half a character never";
    EXPECT_EQ(shortened_from_left("A:\\X" + so + "NAME.B1", 12), "..." + so + "NAME.B1");
}

}  // namespace
