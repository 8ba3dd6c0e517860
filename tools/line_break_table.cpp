// Writes the studio's table of line breaks (src/studio/line_break_table.cpp) from Debian's
// libunibreak: the characters the fonts draw, grouped into kinds that break alike wherever they
// stand, and between which kinds a line may break, with spaces between and without.
//
//   dotweave-line-break-table OUTPUT.cpp
#include <linebreak.h>
#include <linebreakdef.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "depth_text/text_glyphs.h"

namespace {

constexpr int most_kinds = 32;  // bits of a row of the table

char break_after(std::vector<utf32_t> text, std::size_t at) {
    std::vector<char> breaks(text.size());
    set_linebreaks_utf32(text.data(), text.size(), nullptr, breaks.data());
    return breaks[at];
}

// Whether a line may break between a and b: side by side, and with a space between.
char next_to(utf32_t a, utf32_t b) { return break_after({a, b}, 0); }
char spaced(utf32_t a, utf32_t b) { return break_after({a, U' ', b}, 1); }

// The library's own class of a character, where the kinds start from.
int property_of(utf32_t c) {
    for (const LineBreakProperties* p = lb_prop_default; p->prop != LBP_Undefined; ++p) {
        if (c >= p->start && c <= p->end) return p->prop;
    }
    return LBP_XX;
}

// A number for each key, the same for the same key, in the order the keys first come.
std::vector<int> numbered(const std::vector<std::string>& keys) {
    std::map<std::string, int> numbers;
    std::vector<int> kinds;
    for (const std::string& key : keys) kinds.push_back(numbers.emplace(key, numbers.size()).first->second);
    return kinds;
}

// Characters of a kind go together while each breaks as the kind's first does against the first
// of every kind, as either side and with or without a space; a space starting the text is met
// as what comes before. The library's classes start it; it ends when no kind splits or merges.
std::vector<int> kinds_of(const std::vector<utf32_t>& characters) {
    std::vector<std::string> keys;
    for (utf32_t c : characters) keys.push_back(std::to_string(property_of(c)));
    std::vector<int> kinds = numbered(keys);
    for (int round = 0; round < 16; ++round) {
        std::vector<utf32_t> firsts;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            if (static_cast<std::size_t>(kinds[i]) == firsts.size()) firsts.push_back(characters[i]);
        }
        for (std::size_t i = 0; i < characters.size(); ++i) {
            utf32_t c = characters[i];
            std::string& key = keys[i];
            key = {next_to(U' ', c), spaced(U' ', c)};
            for (utf32_t f : firsts) key += {next_to(c, f), spaced(c, f), next_to(f, c), spaced(f, c)};
        }
        std::vector<int> next = numbered(keys);
        if (next == kinds) return kinds;
        kinds = std::move(next);
    }
    std::cerr << "dotweave-line-break-table: the kinds do not settle\n";
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: dotweave-line-break-table OUTPUT.cpp\n";
        return 2;
    }
    init_linebreak();
    // The space is the table's rule, not one of its kinds.
    std::vector<utf32_t> characters;
    for (char32_t c : drawn_characters()) {
        bool space = property_of(c) == LBP_SP;
        if (space != (c == U' ')) {
            std::cerr << "dotweave-line-break-table: " << character_name(c) << " breaks as a space does, or not\n";
            return 1;
        }
        if (!space) characters.push_back(c);
    }
    std::vector<int> kinds = kinds_of(characters);
    int count = 0;
    std::vector<utf32_t> firsts;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (kinds[i] == count) {
            firsts.push_back(characters[i]);
            ++count;
        }
    }
    if (count > most_kinds) {
        std::cerr << "dotweave-line-break-table: " << count << " kinds, more than a row holds\n";
        return 1;
    }
    // [spaces between][kind before, then a space that starts the text]
    std::vector<std::vector<uint32_t>> rows(2, std::vector<uint32_t>(count + 1));
    for (int after = 0; after < count; ++after) {
        utf32_t b = firsts[after];
        for (int before = 0; before <= count; ++before) {
            utf32_t a = before < count ? firsts[before] : U' ';
            char pair[2] = {next_to(a, b), spaced(a, b)};
            for (int between = 0; between < 2; ++between) {
                if (pair[between] != LINEBREAK_ALLOWBREAK && pair[between] != LINEBREAK_NOBREAK) {
                    std::cerr << "dotweave-line-break-table: a break inside a line must be taken\n";
                    return 1;
                }
                if (pair[between] == LINEBREAK_ALLOWBREAK) rows[between][before] |= uint32_t{1} << after;
            }
        }
    }

    std::ofstream out(argv[1]);
    out << "// Made by dotweave-line-break-table from Debian's libunibreak: do not edit.\n"
           "// clang-format off\n"
           "#include \"studio/line_breaks.h\"\n\n"
           "#include <iterator>\n\n"
           "namespace {\n\n"
           "const LineBreakRange ranges[] = {\n";
    char line[64];
    for (std::size_t i = 0; i < characters.size();) {
        std::size_t j = i;
        while (j + 1 < characters.size() && kinds[j + 1] == kinds[i]) ++j;
        std::snprintf(line, sizeof line, "    {0x%04X, 0x%04X, %d},\n", characters[i], characters[j], kinds[i]);
        out << line;
        i = j + 1;
    }
    out << "};\n\n"
           "const uint32_t breaks_before[] = {\n";
    for (int between = 0; between < 2; ++between) {
        out << (between ? "    // with spaces between\n" : "    // side by side\n");
        for (int before = 0; before <= count; ++before) {
            std::snprintf(line, sizeof line, "    0x%08X,%s\n", rows[between][before],
                          before == count ? "  // after a space that starts the text" : "");
            out << line;
        }
    }
    int letter = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (characters[i] == U'A') letter = kinds[i];
    }
    out << "};\n\n"
           "}  // namespace\n\n"
           "extern const LineBreakTable line_break_table = {ranges, std::size(ranges), "
        << count << ", breaks_before, " << letter
        << "};\n"
           "// clang-format on\n";
    out.close();
    if (!out) {
        std::cerr << "dotweave-line-break-table: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
