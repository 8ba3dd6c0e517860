/*
 * Draws text as a picture with the glyph dots at one grey and 0 elsewhere. text_to_draw takes
 * UTF-8 through glyphs to a layout made for the margin box, and refuses text that cannot be drawn
 * with a message in `problem`. text_depth_map hands the layout to TextRows, which keeps the glyph
 * dots once at their own size, plus tables that lead from picture columns and rows to those dots.
 * Scaling is thus settled in the constructor, and a row is only looked up.
 */
#include "depth_text/text_depth_map.h"

#include <algorithm>
#include <cmath>

namespace {

// Dots are packed eight to a byte, the leftmost in the high bit. In a 16-dot glyph, x = 10 is in
// the row's second byte under mask 0x20.
bool glyph_dot(const TextGlyph& glyph, int x, int y) {
    int bytes = glyph.width / 8;
    return glyph.rows[y * bytes + x / 8] & (0x80 >> (x % 8));
}

// The lines at one dot a glyph dot, each centred.
std::vector<bool> text_bitmap(const TextLayout& layout) {
    std::vector<bool> dots(static_cast<std::size_t>(layout.width) * layout.height, false);
    for (std::size_t n = 0; n < layout.lines.size(); ++n) {
        const std::vector<TextGlyph>& line = layout.lines[n];
        // What the glyphs leave of the width, halved, is the start: three 16-dot glyphs in a
        // layout of 80 leave 32, so the line begins at 16.
        int x = layout.width;
        for (const TextGlyph& glyph : line) x -= glyph.width;
        x /= 2;
        int top = static_cast<int>(n) * (glyph_height + line_gap);
        for (const TextGlyph& glyph : line) {
            for (int gy = 0; gy < glyph_height; ++gy) {
                for (int gx = 0; gx < glyph.width; ++gx) {
                    if (glyph_dot(glyph, gx, gy))
                        dots[static_cast<std::size_t>(top + gy) * layout.width + x + gx] = true;
                }
            }
            x += glyph.width;
        }
    }
    return dots;
}

// As a shell takes it back: in single quotes, each of its own closing, escaped, reopening.
std::string quoted(std::string_view text) {
    // The text it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

std::string text_depth_options(std::string_view utf8, int level, bool wrap) {
    return "--text " + quoted(utf8) + " --level " + std::to_string(level) + (wrap ? " --lines" : "");
}

TextBox text_box(int width, int height) {
    // A tenth off at both ends, rounded down: a width of 645 gives a margin of 64 and a box of
    // 517.
    int side = width / 10, top = height / 10;
    return {side, top, width - 2 * side, height - 2 * top};
}

TextRows::TextRows(const TextLayout& layout, int width, int height)
    : width_(width), layout_width_(layout.width), column_(width, -1), line_(height, -1) {
    // On both early returns the tables stay at -1, so row() gives zeros and does not touch the
    // empty `dots_`.
    if (layout.width == 0 || layout.height == 0) return;
    TextBox box = text_box(width, height);
    // The smaller ratio keeps the glyphs' proportions and fits both ways: a 128 x 40 layout in a
    // 512 x 320 box allows 4 and 8, so 4 is used.
    double scale =
        std::min(static_cast<double>(box.width) / layout.width, static_cast<double>(box.height) / layout.height);
    if (scale <= 0) return;
    dots_ = text_bitmap(layout);
    double left = (width - layout.width * scale) / 2, top = (height - layout.height * scale) / 2;
    for (int y = 0; y < height; ++y) {
        // Samples at the dot's centre. The floor matters just above the text: with scale 4 and top
        // 100, row 99 gives -0.125, which must become -1, where a bare cast would make it 0 and
        // add a row. Rows 100 to 103 give 0.
        int ty = static_cast<int>(std::floor((y + 0.5 - top) / scale));
        if (ty >= 0 && ty < layout.height) line_[y] = ty;
    }
    for (int x = 0; x < width; ++x) {
        int tx = static_cast<int>(std::floor((x + 0.5 - left) / scale));
        if (tx >= 0 && tx < layout.width) column_[x] = tx;
    }
}

void TextRows::row(int y, uint8_t* text, uint8_t yes) const {
    std::fill(text, text + width_, uint8_t(0));
    if (y < 0 || y >= static_cast<int>(line_.size()) || line_[y] < 0) return;
    const std::size_t first = static_cast<std::size_t>(line_[y]) * layout_width_;
    for (int x = 0; x < width_; ++x) {
        if (column_[x] >= 0 && dots_[first + column_[x]]) text[x] = yes;
    }
}

GreyPicture text_depth_map(const TextLayout& layout, int width, int height, int level) {
    GreyPicture picture{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height, 0)};
    TextRows rows(layout, width, height);
    // The 17 spreads the levels over a byte: level 8 gives 136 and 15 gives 255. Levels outside
    // the range are clamped.
    uint8_t grey = static_cast<uint8_t>(std::clamp(level, 0, depth_text_levels - 1) * 17);
    for (int y = 0; y < height; ++y) rows.row(y, picture.grey.data() + static_cast<std::size_t>(y) * width, grey);
    return picture;
}

namespace {

std::string missing_names(const std::vector<char32_t>& missing) {
    std::string names;
    for (char32_t c : missing) names += (names.empty() ? "" : ", ") + character_name(c);
    return names;
}

// Text whose glyphs are all blank counts as nothing to draw. The glyphs' `rows` are read
// unchecked; text_glyphs puts no glyph without them in a line.
bool has_dots(const TextLayout& layout) {
    for (const std::vector<TextGlyph>& line : layout.lines) {
        for (const TextGlyph& glyph : line) {
            for (int i = 0; i < glyph_height * glyph.width / 8; ++i) {
                if (glyph.rows[i]) return true;
            }
        }
    }
    return false;
}

}  // namespace

std::optional<TextLayout> text_to_draw(std::string_view utf8, int width, int height, bool wrap, std::string& problem) {
    TextGlyphs glyphs = text_glyphs(utf8);
    // Tested before the missing characters, because decoding stops at a bad byte and the list
    // would be incomplete. The message counts bytes from 1.
    if (glyphs.bad_byte != std::string::npos) {
        problem = "the text is not UTF-8 (at byte " + std::to_string(glyphs.bad_byte + 1) + ")";
        return std::nullopt;
    }
    if (!glyphs.missing.empty()) {
        problem = "the fonts have no " + missing_names(glyphs.missing);
        return std::nullopt;
    }
    // The same box TextRows works out from the same size, so the wrapping suits the area the text
    // is scaled to.
    TextBox box = text_box(width, height);
    TextLayout layout = lay_out_text(glyphs, wrap, box.width, box.height);
    if (!has_dots(layout)) {
        problem = "the text has nothing to draw";
        return std::nullopt;
    }
    return layout;
}

std::optional<GreyPicture> depth_map_of_text(std::string_view utf8, int width, int height, int level, bool wrap,
                                             std::string& problem) {
    std::optional<TextLayout> layout = text_to_draw(utf8, width, height, wrap, problem);
    if (!layout) return std::nullopt;
    return text_depth_map(*layout, width, height, level);
}
