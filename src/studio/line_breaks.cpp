#include "studio/line_breaks.h"

#include <linebreak.h>

#include <algorithm>

int line_break_kind(char32_t c) {
    const LineBreakRange* end = line_break_table.ranges + line_break_table.range_count;
    const LineBreakRange* range = std::upper_bound(line_break_table.ranges, end, c,
                                                   [](char32_t c, const LineBreakRange& r) { return c < r.first; });
    if (range == line_break_table.ranges || (--range)->last < c) return line_break_table.other_kind;
    return range->kind;
}

// A break depends on the last character before it that is not a space, whether spaces came
// after that one, and the character after it; a space starting the text is a kind of its own.
void table_line_breaks(const uint32_t* text, std::size_t length, char* breaks) {
    if (length == 0) return;
    const int rows = line_break_table.kinds + 1;
    int before = 0;
    bool spaced = false;
    for (std::size_t i = 0; i + 1 < length; ++i) {
        if (text[i] != U' ') {
            before = line_break_kind(text[i]);
            spaced = false;
        } else if (i == 0) {
            before = line_break_table.kinds;
        } else {
            spaced = true;
        }
        bool allowed = text[i + 1] != U' ' &&
                       (line_break_table.breaks_before[spaced * rows + before] >> line_break_kind(text[i + 1]) & 1);
        breaks[i] = allowed ? LINEBREAK_ALLOWBREAK : LINEBREAK_NOBREAK;
    }
    breaks[length - 1] = LINEBREAK_MUSTBREAK;
}
