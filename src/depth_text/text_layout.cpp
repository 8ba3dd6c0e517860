#include "depth_text/text_layout.h"

#include <linebreak.h>

#include <algorithm>
#include <mutex>
#include <string_view>

namespace {

bool is_space(const TextGlyph& g) { return g.character == U' ' || g.character == U'\u3000'; }

// Japanese puts no character of these at the start of a line ...
bool closes(char32_t c) {
    constexpr std::u32string_view marks =
        U"、。，．・：；？！ー」』）］｝〕〉》】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ､｡｣ｰｧｨｩｪｫｬｭｮｯ";
    return marks.find(c) != std::u32string_view::npos ||
           (c < 0x80 && std::u32string_view(U".,:;!?)]}").find(c) != std::u32string_view::npos);
}

// ... nor one of these at the end.
bool opens(char32_t c) {
    constexpr std::u32string_view marks = U"「『（［｛〔〈《【｢([{";
    return marks.find(c) != std::u32string_view::npos;
}

// A run of glyphs no line breaks inside, and the spaces before it.
struct Piece {
    std::vector<TextGlyph> spaces;
    std::vector<TextGlyph> glyphs;
    int spaces_width = 0;
    int width = 0;
};

int width_of(const std::vector<TextGlyph>& glyphs) {
    int width = 0;
    for (const TextGlyph& g : glyphs) width += g.width;
    return width;
}

// Where a line may break after each glyph, by the Unicode rules, and where Japanese puts no
// break (before small kana and the long vowel mark too, which the rules allow).
std::vector<bool> breaks_after(const std::vector<TextGlyph>& line) {
    static std::once_flag initialised;
    std::call_once(initialised, init_linebreak);
    std::vector<utf32_t> text(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) text[i] = line[i].character;
    std::vector<char> rules(line.size());
    set_linebreaks_utf32(text.data(), text.size(), nullptr, rules.data());
    std::vector<bool> breaks(line.size());
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        breaks[i] = rules[i] == LINEBREAK_ALLOWBREAK && !closes(line[i + 1].character) && !opens(line[i].character);
    }
    return breaks;
}

// The runs between breaks, each without the spaces it ends in: those go before the next run,
// and are dropped where the line breaks.
std::vector<Piece> pieces_of(const std::vector<TextGlyph>& line) {
    std::vector<bool> breaks = breaks_after(line);
    std::vector<Piece> pieces;
    std::vector<TextGlyph> spaces;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!breaks[i] && i + 1 < line.size()) continue;
        std::size_t end = i + 1, core = end;
        while (core > begin && is_space(line[core - 1])) --core;
        if (core > begin) {
            Piece& piece = pieces.emplace_back();
            piece.spaces = std::move(spaces);
            piece.glyphs.assign(line.begin() + begin, line.begin() + core);
            spaces.clear();
        }
        spaces.insert(spaces.end(), line.begin() + core, line.begin() + end);
        begin = end;
    }
    if (pieces.empty() || !spaces.empty()) pieces.emplace_back().spaces = std::move(spaces);
    for (Piece& piece : pieces) {
        piece.spaces_width = width_of(piece.spaces);
        piece.width = width_of(piece.glyphs);
    }
    return pieces;
}

// Greedily, no line longer than `limit` unless one piece alone is.
void wrap_into(const std::vector<Piece>& pieces, int limit, TextLayout& layout) {
    std::vector<TextGlyph>* line = &layout.lines.emplace_back();
    int width = 0;
    for (const Piece& piece : pieces) {
        bool first = line->empty() && width == 0;
        // At limit 40, "ab cd ef" puts "ab cd" on one line, exactly 40 dots; "ef" would make 64,
        // so it starts the next and its space is dropped.
        if (!first && width + piece.spaces_width + piece.width > limit) {
            layout.width = std::max(layout.width, width);
            line = &layout.lines.emplace_back();
            width = 0;
        } else {
            line->insert(line->end(), piece.spaces.begin(), piece.spaces.end());
            width += piece.spaces_width;
        }
        line->insert(line->end(), piece.glyphs.begin(), piece.glyphs.end());
        width += piece.width;
    }
    layout.width = std::max(layout.width, width);
}

TextLayout wrapped(const std::vector<std::vector<Piece>>& paragraphs, int limit) {
    TextLayout layout;
    for (const std::vector<Piece>& pieces : paragraphs) wrap_into(pieces, limit, layout);
    int count = static_cast<int>(layout.lines.size());
    // Three lines are 3 * 16 + 2 * 4 = 56 dots high.
    layout.height = count * glyph_height + (count - 1) * line_gap;
    return layout;
}

double scale_of(const TextLayout& layout, int box_width, int box_height) {
    if (layout.width == 0) return 0;
    return std::min(static_cast<double>(box_width) / layout.width, static_cast<double>(box_height) / layout.height);
}

}  // namespace

TextLayout lay_out_text(const TextGlyphs& text, bool wrap, int box_width, int box_height) {
    std::vector<std::vector<Piece>> paragraphs;
    int longest = 0, widest_piece = 0;
    for (const std::vector<TextGlyph>& line : text.lines) {
        paragraphs.push_back(pieces_of(line));
        longest = std::max(longest, width_of(line));
        for (const Piece& piece : paragraphs.back()) widest_piece = std::max(widest_piece, piece.width);
    }
    TextLayout best = wrapped(paragraphs, longest);
    if (!wrap || widest_piece >= longest) return best;
    // Narrower lines make more of them: the letters are held by the width down to the
    // narrowest limit whose lines still fit the box's height at that width, and by the height
    // below it. Greedy lines are as narrow as any for their count, so the best is found at
    // that limit or just under it.
    auto fits_height = [&](int limit) {
        TextLayout layout = wrapped(paragraphs, limit);
        return static_cast<double>(box_height) * limit >= static_cast<double>(box_width) * layout.height;
    };
    int low = widest_piece, high = longest;  // the narrowest that fits lies in [low, high]
    while (low < high) {
        int middle = low + (high - low) / 2;
        if (fits_height(middle)) high = middle;
        else low = middle + 1;
    }
    double best_scale = scale_of(best, box_width, box_height);
    for (int limit : {low, low - 1}) {
        if (limit < widest_piece) continue;
        TextLayout layout = wrapped(paragraphs, limit);
        double scale = scale_of(layout, box_width, box_height);
        if (scale > best_scale) {
            best = std::move(layout);
            best_scale = scale;
        }
    }
    return best;
}
