/*
 * Checks how the text of a key script becomes a list of steps or an error message. A text goes
 * through parse_key_script, and error is compared before the keys, so a script that was refused
 * shows its message rather than a puzzling list. The helper presses then reduces the steps to
 * Press values that compare and print as a whole. Bad scripts come last: they must give the exact
 * message and no steps.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/key_script.h"

namespace {

// Key scripts are UTF-8 files; the tests' plain literals are CP932.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

struct Press {
    // The scan code is in the high byte and the character in the low byte: 0x1C0D is scan code 1Ch
    // with character 0Dh.
    uint16_t key;
    bool ahead;
    bool operator==(const Press&) const = default;
};

// GoogleTest finds this by the argument's type and uses it in failure messages, so a press shows
// as "1b ahead" and not as raw bytes.
void PrintTo(const Press& p, std::ostream* out) { *out << std::hex << p.key << (p.ahead ? " ahead" : ""); }

// A step that is not a key fails the test but is still added. EXPECT is needed here because ASSERT
// can't be used in a function that returns a value.
std::vector<Press> presses(const KeyScript& script) {
    std::vector<Press> out;
    for (const auto& step : script.steps) {
        EXPECT_EQ(step.kind, ScriptStep::Kind::key);
        out.push_back({step.key, step.ahead});
    }
    return out;
}

TEST(KeyScript, NamedKeysGiveTheirBiosKeyData) {
    struct Case {
        const char* token;
        uint16_t key;
    } cases[] = {{"Enter", 0x1C0D}, {"Esc", 0x001B},  {"Space", 0x3420}, {"BS", 0x0E08},
                 {"Up", 0x3A00},    {"Down", 0x3D00}, {"Left", 0x3B00},  {"Right", 0x3C00}};
    for (const auto& c : cases) {
        KeyScript script = parse_key_script(c.token);
        ASSERT_EQ(script.error, "") << c.token;
        // The named Space carries scan code 34h (0x3420), while a space typed as a character has
        // none (0x0020 in the next test).
        EXPECT_EQ(presses(script), (std::vector<Press>{{c.key, false}})) << c.token;
    }
}

TEST(KeyScript, CharactersGiveScanCodesOfLettersAndDigits) {
    struct Case {
        char c;
        uint16_t key;
    } cases[] = {{'Q', 0x1051}, {'q', 0x1071}, {'P', 0x1950}, {'A', 0x1D41}, {'l', 0x256C},
                 {'Z', 0x295A}, {'M', 0x2F4D}, {'1', 0x0131}, {'9', 0x0939}, {'0', 0x0A30},
                 {'/', 0x002F}, {' ', 0x0020}, {'\\', 0x005C}};
    for (const auto& c : cases) EXPECT_EQ(key_data_for_char(c.c), c.key) << c.c;
    // A CP932 lead byte has no scan code, and its top bit must not spread into the high byte:
    // 0x0082, not 0xFF82.
    EXPECT_EQ(key_data_for_char(0x82), 0x0082);
}

TEST(KeyScript, StringsTypeOneKeyPerByteWithEscapes) {
    // In the raw literal the script keeps its own quotes and backslashes. The two escapes give one
    // key each, so six keys come out: a, quote, b, backslash, space, c.
    KeyScript script = parse_key_script(R"("a\"b\\ c")");
    ASSERT_EQ(script.error, "");
    EXPECT_EQ(
        presses(script),
        (std::vector<Press>{
            {0x1D61, false}, {0x0022, false}, {0x2D62, false}, {0x005C, false}, {0x0020, false}, {0x2B63, false}}));
}

TEST(KeyScript, JapaneseTextArrivesAsItsCp932Bytes) {
    // "あ" is 82A0h and "ｱ" B1h in CP932.
    KeyScript script = parse_key_script(utf8(u8"\"あｱ\""));
    ASSERT_EQ(script.error, "");
    // Each of the two characters takes three bytes in UTF-8, so typing the script's bytes
    // unconverted would give six keys instead of three.
    EXPECT_EQ(presses(script), (std::vector<Press>{{0x0082, false}, {0x00A0, false}, {0x00B1, false}}));
}

TEST(KeyScript, AheadMarksTheWholeNextKeyTokenOnly) {
    KeyScript script = parse_key_script("Enter ahead Esc Space ahead \"xy\" Up");
    ASSERT_EQ(script.error, "");
    // Both x and y are marked because they belong to one string token; Space before it and Up
    // after it are not.
    EXPECT_EQ(presses(script),
              (std::vector<Press>{
                  {0x1C0D, false}, {0x001B, true}, {0x3420, false}, {0x2A78, true}, {0x1579, true}, {0x3A00, false}}));
}

TEST(KeyScript, CommentsAndWhiteSpaceSeparateTokens) {
    KeyScript script =
        parse_key_script("# a comment \"unterminated\n\tEnter#right after\r\n\n  \"# not a comment\" Esc\n");
    ASSERT_EQ(script.error, "");
    auto keys = presses(script);
    // Enter, the 15 characters inside the quotes and Esc make 17. A # inside a string is typed,
    // and a quote inside a comment opens nothing.
    ASSERT_EQ(keys.size(), 17u);
    EXPECT_EQ(keys.front().key, 0x1C0D);
    EXPECT_EQ(keys[1].key, 0x0023);
    EXPECT_EQ(keys.back().key, 0x001B);
    EXPECT_TRUE(parse_key_script("").steps.empty());
    EXPECT_EQ(parse_key_script("  # only a comment").error, "");
}

TEST(KeyScript, SnapTakesAPlainFileName) {
    // A line break may stand between snap and its name, and the last name may end with the text.
    KeyScript script = parse_key_script("snap main-menu_1.v2 Enter\nsnap\nlast");
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.steps.size(), 3u);
    EXPECT_EQ(script.steps[0].kind, ScriptStep::Kind::snap);
    EXPECT_EQ(script.steps[0].name, "main-menu_1.v2");
    EXPECT_EQ(script.steps[1].key, 0x1C0D);
    EXPECT_EQ(script.steps[2].kind, ScriptStep::Kind::snap);
    EXPECT_EQ(script.steps[2].name, "last");
}

TEST(KeyScript, BadScriptsNameTheLineAndTheToken) {
    struct Case {
        std::string script;
        std::string error;
    } cases[] = {
        {"Enter\n  Entr", "line 2: unknown token \"Entr\""},
        {"enter", "line 1: unknown token \"enter\""},
        {"Esc\n\"abc\nEnter", "line 2: unterminated string \"abc"},
        {"\"abc", "line 1: unterminated string \"abc"},
        {"\"a\\nb\"", "line 1: unknown escape \\n in string (only \\\" and \\\\)"},
        {"\"ab\"Enter", "line 1: white space expected after \"ab\""},
        {"Enter ahead", "line 1: \"ahead\" at the end of the script: a key must follow it"},
        {"ahead\nsnap x", "line 2: \"ahead\" must be followed by a key, not \"snap\""},
        {"ahead ahead Enter", "line 1: \"ahead\" must be followed by a key, not \"ahead\""},
        {"Enter\n\nsnap", "line 3: \"snap\" without a name"},
        {"snap Enter", "line 1: \"snap\" without a name (found \"Enter\")"},
        {"snap \"x\"", "line 1: \"snap\" without a name (found \"x\")"},
        {"snap ../escape", "line 1: snap name \"../escape\" is not a plain file name (letters, digits, _ . - only)"},
        {"snap /tmp/x", "line 1: snap name \"/tmp/x\" is not a plain file name (letters, digits, _ . - only)"},
        {"snap a\\b", "line 1: snap name \"a\\b\" is not a plain file name (letters, digits, _ . - only)"},
        {utf8(u8"snap 画面"),
         utf8(u8"line 1: snap name \"画面\" is not a plain file name (letters, digits, _ . - only)")},
        {utf8(u8"\"😀\""), utf8(u8"line 1: \"😀\" has a character that cannot be typed (not in CP932)")},
    };
    for (const auto& c : cases) {
        KeyScript script = parse_key_script(c.script);
        EXPECT_EQ(script.error, c.error) << c.script;
        // Steps read before the bad token are dropped too, as with the good Enter ahead of "Entr".
        EXPECT_TRUE(script.steps.empty()) << c.script;
    }
}

}  // namespace
