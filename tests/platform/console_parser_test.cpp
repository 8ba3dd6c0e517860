/*
 * Feeds console byte streams to parse_console_bytes and compares the events it emits with a table.
 * Recorder is the sink: it turns each event into a short text as it arrives. The parser's memory
 * between calls is the ConsoleParserState passed in, which holds an unfinished sequence or
 * character and the current attribute. The same table therefore runs three ways, whole, cut in two
 * and byte by byte, and the events must not depend on where a call ends.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/text/console_parser.h"

namespace {

// Events as short words, so a failing case prints a readable list.
std::string describe(const ConsoleEvent& e) {
    // The longest texts here are two numbers after "to ", well within 32 bytes. Characters print
    // in hex and attributes in decimal, which is how the table below is written.
    char buffer[32];
    switch (e.kind) {
        case ConsoleEventKind::character: std::snprintf(buffer, sizeof buffer, "char %X", e.code); return buffer;
        case ConsoleEventKind::cursor_to:
            std::snprintf(buffer, sizeof buffer, "to %d,%d", e.row, e.column);
            return buffer;
        case ConsoleEventKind::clear_screen: return "clear";
        case ConsoleEventKind::save_cursor: return "save";
        case ConsoleEventKind::restore_cursor: return "restore";
        case ConsoleEventKind::hide_cursor: return "hide";
        case ConsoleEventKind::show_cursor: return "show";
        case ConsoleEventKind::set_attribute: std::snprintf(buffer, sizeof buffer, "attr %d", e.code); return buffer;
        case ConsoleEventKind::bell: return "bell";
        case ConsoleEventKind::backspace: return "bs";
        case ConsoleEventKind::carriage_return: return "cr";
        case ConsoleEventKind::line_feed: return "lf";
    }
    // Reached only for a value outside the listed kinds; a kind added later needs its own case
    // above.
    return "?";
}

struct Recorder : ConsoleEventSink {
    std::vector<std::string> events;
    void on_console_event(const ConsoleEvent& e) override { events.push_back(describe(e)); }
};

std::vector<std::string> parse_whole(std::string_view bytes) {
    ConsoleParserState state;
    Recorder r;
    parse_console_bytes(state, bytes, r);
    return r.events;
}

std::vector<std::string> parse_split(std::string_view bytes, std::size_t at) {
    ConsoleParserState state;
    Recorder r;
    parse_console_bytes(state, bytes.substr(0, at), r);
    parse_console_bytes(state, bytes.substr(at), r);
    return r.events;
}

std::vector<std::string> parse_bytewise(std::string_view bytes) {
    ConsoleParserState state;
    Recorder r;
    // The view covers a loop variable that changes with the next byte, so this passes only if the
    // parser copies what it has to keep into the state.
    for (char c : bytes) parse_console_bytes(state, std::string_view(&c, 1), r);
    return r.events;
}

std::string shown(std::string_view bytes) {
    std::string s;
    // Unsigned, so that a byte such as 81h prints as \x81 and isn't sign-extended to a negative
    // number.
    for (unsigned char c : bytes) {
        char hex[8];
        std::snprintf(hex, sizeof hex, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", c);
        s += hex;
    }
    return s;
}

struct Case {
    std::string bytes;
    std::vector<std::string> events;
};

// Positions are 1-based in the bytes and 0-based in the events; a missing or zero number counts as
// 1, and large ones stop at 9999, hence "to 9998". Attributes are the colour bits plus 1 for
// visible and 4 for reverse: "7;32" gives 128 + 1 + 4 = 133, and a following "31" gives 64 + 1 + 4
// = 69. Some literals are cut in two because a hex escape takes in every hex digit after it:
// "\x7FA" would be a single character. The entry with a zero byte passes its length, 6, since the
// text would otherwise end at once.
const std::vector<Case> cases = {
    {"AB", {"char 41", "char 42"}},
    {"\x1b[3;5;H", {"to 2,4"}},
    {"\x1b[3;5H", {"to 2,4"}},
    {"\x1b[H", {"to 0,0"}},
    {"\x1b[25;80;H", {"to 24,79"}},
    {"\x1b[0;0;H", {"to 0,0"}},
    {"\x1b[;7H", {"to 0,6"}},
    {"\x1b[12H", {"to 11,0"}},
    {"\x1b[99999999999;3H", {"to 9998,2"}},
    {"\x1b[2J", {"clear"}},
    {"\x1b[s\x1b[u", {"save", "restore"}},
    {"\x1b[>5h\x1b[>5l", {"hide", "show"}},
    {"\x1b[36m", {"attr 161"}},
    {"\x1b[0m", {"attr 225"}},
    {"\x1b[m", {"attr 225"}},
    {"\x1b[31m\x1b[32m\x1b[34m\x1b[30m", {"attr 65", "attr 129", "attr 33", "attr 1"}},
    {"\x1b[33m\x1b[35m\x1b[37m", {"attr 193", "attr 97", "attr 225"}},
    // Colours keep the reverse bit; "0" starts again from plain.
    {"\x1b[7;32m\x1b[31m\x1b[0;36m", {"attr 133", "attr 69", "attr 161"}},
    {"\a\b\r\n", {"bell", "bs", "cr", "lf"}},
    // Shift-JIS: "▼" 81A5h, "終了" 8F49h 97B9h; half-width katakana A1h..DFh are single bytes.
    {"\x81\xA5\x8F\x49\x97\xB9", {"char 81A5", "char 8F49", "char 97B9"}},
    {"\xB1\xDF\xA0\x80\xFD", {"char B1", "char DF", "char A0", "char 80", "char FD"}},
    {"\xE0\x40\xFC\xFC", {"char E040", "char FCFC"}},
    {"\x81\x5C", {"char 815C"}},  // a trail byte of 5Ch is not a backslash here
    // Broken input: dropped, and what follows still arrives.
    {"\x81\nA", {"lf", "char 41"}},  // lead byte without a trail byte
    {"\x81\x7F"
     "A",
     {"char 7F", "char 41"}},
    {"\x1b[1;2;3HA", {"char 41"}},
    {"\x1b[3:5HA", {"char 41"}},
    {"\x1b[3;xHA", {"char 48", "char 41"}},  // "x" ends the sequence
    {"\x1b[1JA", {"char 41"}},
    {"\x1b[5hA", {"char 41"}},
    {"\x1b[>1hA", {"char 41"}},
    {"\x1b[1sA", {"char 41"}},
    {"\x1b[3;5ZA", {"char 41"}},
    {"\x1b"
     "7A",
     {"char 41"}},  // ESC and one byte
    {"\x1b\x1b[2J", {"clear"}},
    {"\x1b[3;\x1b[2J", {"clear"}},  // a new ESC breaks off the old sequence
    {"\x1b[3\nA", {"lf", "char 41"}},
    {"\x1b\x81\xA5", {"char 81A5"}},
    {"\x1b[11111111111111111111111111111111;1HA", {"char 41"}},
    {"\x1b[2;36;99m", {"attr 161"}},  // a rendition this screen lacks changes nothing
    {"\x1b[9mA", {"attr 225", "char 41"}},
    {std::string("\0\t\x0b\x0c\x1a"
                 "A",
                 6),
     {"char 41"}},  // control codes without meaning
    {"\x7F", {"char 7F"}},
};

TEST(ConsoleParser, BytesBecomeEvents) {
    for (const Case& c : cases) EXPECT_EQ(parse_whole(c.bytes), c.events) << "bytes: " << shown(c.bytes);
}

TEST(ConsoleParser, InputSplitAnywhereGivesTheSameEvents) {
    for (const Case& c : cases) {
        EXPECT_EQ(parse_bytewise(c.bytes), c.events) << "one byte per call: " << shown(c.bytes);
        // Both parts hold at least one byte; a case of a single byte has no split and is covered
        // by the call above.
        for (std::size_t at = 1; at < c.bytes.size(); ++at)
            EXPECT_EQ(parse_split(c.bytes, at), c.events) << "split at " << at << ": " << shown(c.bytes);
    }
}

TEST(ConsoleParser, StateCarriesTheColourIntoTheNextSequence) {
    ConsoleParserState state;
    Recorder r;
    // A new state starts from 225, so reverse gives 225 + 4 = 229. The second call replaces the
    // colour bits and keeps the 4: 160 + 1 + 4 = 165.
    parse_console_bytes(state, "\x1b[7m", r);
    parse_console_bytes(state, "\x1b[36m", r);
    EXPECT_EQ(r.events, (std::vector<std::string>{"attr 229", "attr 165"}));
}

TEST(ConsoleParser, AnEndlessSequenceIsNeverStored) {
    ConsoleParserState state;
    Recorder r;
    parse_console_bytes(state, "\x1b[", r);
    parse_console_bytes(state, std::string(100000, '1'), r);
    // The digits past the limit must be forgotten, yet the parser still has to know that it is
    // inside a sequence.
    EXPECT_LE(state.pending.size(), 16u);
    // "H" ends the overlong sequence without moving the cursor; "A" is ordinary text again.
    parse_console_bytes(state, "HA", r);
    EXPECT_EQ(r.events, (std::vector<std::string>{"char 41"}));
}

}  // namespace
