// Lines of glyphs laid out to fill a picture of a given shape.
#pragma once

#include <vector>

#include "depth_text/text_glyphs.h"

// Glyph dots between lines.
constexpr int line_gap = 4;

struct TextLayout {
    std::vector<std::vector<TextGlyph>> lines;  // as drawn: spaces where a line was broken are gone
    int width = 0;                              // glyph dots of the longest line
    int height = 0;                             // of all lines with their gaps
};

// The text's own lines; with `wrap`, each also broken where a line may break (at spaces, and
// between Japanese characters but not before a closing mark or after an opening one) into
// as many lines as make the letters largest in a box of this shape.
TextLayout lay_out_text(const TextGlyphs& text, bool wrap, int box_width, int box_height);
