/*
 * Cuts each line of the text into pieces that must stay whole, then fills lines with them up to a
 * width limit. With wrap, lay_out_text tries the limits one dot at a time and keeps the layout
 * that can be scaled up most in the box. The pieces are cut once and used again for each limit.
 * All layout widths and heights are in glyph dots, and the box serves only for comparing scales.
 */
#include "depth_text/text_layout.h"

#include <algorithm>
#include <string_view>

namespace {

bool is_space(const TextGlyph& g) { return g.character == U' ' || g.character == U'\u3000'; }

// Japanese puts no character of these at the start of a line ...
bool closes(char32_t c) {
    constexpr std::u32string_view marks = U"、。，．・：；？！ー」』）］｝〕〉》】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ､｡｣ｰｧｨｩｪｫｬｭｮｯ";
    return marks.find(c) != std::u32string_view::npos || (c < 0x80 && std::u32string_view(U".,:;!?)]}").find(c) != std::u32string_view::npos);
}

// ... nor one of these at the end.
bool opens(char32_t c) {
    constexpr std::u32string_view marks = U"「『（［｛〔〈《【｢([{";
    return marks.find(c) != std::u32string_view::npos;
}

// All that is not ASCII counts, Greek and Cyrillic letters too.
bool japanese(const TextGlyph& g) { return g.character >= 0x80; }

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

std::vector<Piece> pieces_of(const std::vector<TextGlyph>& line) {
    // Starting with one empty piece lets a blank line of the text keep its place in the layout.
    std::vector<Piece> pieces(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const TextGlyph& g = line[i];
        Piece* piece = &pieces.back();
        if (is_space(g)) {
            // Adding a piece can move the vector's contents, so the pointer is taken anew.
            if (!piece->glyphs.empty()) piece = &pieces.emplace_back();
            piece->spaces.push_back(g);
            continue;
        }
        const TextGlyph* before = piece->glyphs.empty() ? nullptr : &piece->glyphs.back();
        // 「あ」い is cut only before い: the opening mark holds あ, and the closing mark holds to it.
        if (before && (japanese(*before) || japanese(g)) && !closes(g.character) && !opens(before->character)) {
            piece = &pieces.emplace_back();
        }
        piece->glyphs.push_back(g);
    }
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
    // At the longest line's own width nothing has to break, so these are the text's own lines.
    TextLayout best = wrapped(paragraphs, longest);
    if (!wrap) return best;
    double best_scale = scale_of(best, box_width, box_height);
    // Below the widest piece no limit can be kept.
    for (int limit = longest - 1; limit >= widest_piece; --limit) {
        TextLayout layout = wrapped(paragraphs, limit);
        double scale = scale_of(layout, box_width, box_height);
        // A tie keeps the wider layout found earlier. For six kana in a 1536 x 864 box, one line
        // scales by 16, four and two by 24, and three and three also by 24, so four and two stays.
        if (scale > best_scale) {
            best = std::move(layout);
            best_scale = scale;
        }
    }
    return best;
}
