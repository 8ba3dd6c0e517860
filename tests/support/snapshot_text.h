// Readers of the text dump of a snapshot written by a program run: cells of a row as UTF-8,
// and the attribute map of a box.
#pragma once

#include <string>

#include "program_run.h"

// A u8"" literal as the std::string a snapshot's text is compared with.
std::string utf8(const char8_t* text);
// Text cells of UTF-8 text: one for ASCII, two for every other character of ours.
int cells(const std::string& text);

// `count` cells of a snapshot row from `column` on, as UTF-8, trailing blanks removed.
std::string cells_at(const ProgramResult& result, const std::string& snap, int row, int column, int count);
// The text of cells from `column` to the row's end, as UTF-8, trailing blanks removed.
std::string text_at(const ProgramResult& result, const std::string& snap, int row, int column);

// Any difference in the attribute cells of a box's rectangle, frame `frame`, from a plain
// inner area; `highlighted_row` (-1: none) is an inner row painted 197. Empty when they match.
std::string box_differences(const ProgramResult& result, const std::string& snap, int top, int bottom, int left,
                            int right, int frame, int highlighted_row = -1);
// Any cell of the whole screen that is not plain; empty when no window shows.
std::string no_window_differences(const ProgramResult& result, const std::string& snap);
