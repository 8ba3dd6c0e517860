// Where a line may break in a text of the fonts' characters, as Debian's libunibreak breaks it,
// without the library: from a table made from it (tools/line_break_table.cpp), for the page,
// which has no build of the library.
#pragma once

#include <cstddef>
#include <cstdint>

// Characters first..last break alike: they are of one kind.
struct LineBreakRange {
    char32_t first;
    char32_t last;
    uint8_t kind;
};

struct LineBreakTable {
    const LineBreakRange* ranges;  // in order
    std::size_t range_count;
    int kinds;  // kinds of the ranges; one more, `kinds`, is a space that starts a text
    // At [spaces between * (kinds + 1) + kind before], bit k: a break is allowed before a
    // character of kind k (the space never has one before it).
    const uint32_t* breaks_before;
    int other_kind;  // of a character the fonts lack, which never comes here
};

extern const LineBreakTable line_break_table;

// The kind of a character other than the space.
int line_break_kind(char32_t c);

// For each character, whether a line may break after it, as the library's
// set_linebreaks_utf32 says it (LINEBREAK_ALLOWBREAK, LINEBREAK_NOBREAK, and
// LINEBREAK_MUSTBREAK after the last), for a text without line feeds.
void table_line_breaks(const uint32_t* text, std::size_t length, char* breaks);
