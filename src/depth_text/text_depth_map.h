// Text as a depth map: the glyphs at one depth level over the far plane, as large as the
// picture allows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "depth_text/text_layout.h"

struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> grey;  // row by row
};

constexpr int depth_text_levels = 16;

// Where the text may go: the picture less a margin, for a stereogram shows no depth at its
// sides (there one eye's dot is outside the picture).
struct TextBox {
    int left = 0, top = 0, width = 0, height = 0;
};
TextBox text_box(int width, int height);

// The depth map's rows one at a time, for a picture too large to hold whole: the glyphs'
// dots at one dot a glyph dot and where each of the picture's columns and rows falls on them.
class TextRows {
public:
    TextRows(const TextLayout& layout, int width, int height);
    int width() const { return width_; }
    // Whether each dot of row `y` is the text's (width() of them); any thread may call it.
    void row(int y, uint8_t* text, uint8_t yes) const;

private:
    int width_ = 0;
    int layout_width_ = 0;
    std::vector<bool> dots_;
    std::vector<int> column_;  // of the glyph dots for each column; -1 outside
    std::vector<int> line_;    // likewise for each row
};

// The text's dots at grey level x 17 (level 0..15), the rest 0.
GreyPicture text_depth_map(const TextLayout& layout, int width, int height, int level);

// The text laid out, as depth_map_of_text lays it out; nullopt with `problem` when it cannot be drawn.
std::optional<TextLayout> text_to_draw(std::string_view utf8, int width, int height, bool wrap, std::string& problem);

// The whole way from UTF-8 text, with `wrap` as lay_out_text's. Empty when the text is not
// UTF-8, has characters the fonts lack (`problem` names them all) or nothing to draw.
std::optional<GreyPicture> depth_map_of_text(std::string_view utf8, int width, int height, int level, bool wrap,
                                             std::string& problem);

// The options that draw this text again, for a picture's Comment: the text is part of what
// it is.
std::string text_depth_options(std::string_view utf8, int level, bool wrap);
