// Readers and checks of text screen cells, for a copy of the screen or the live machine.
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine.h"

// The Shift-JIS bytes shown in `cells` cells from (row, column), up to the row's end; a
// double-byte character counts two cells and is read from its left half.
std::string shown_text(const TextState& text, int row, int column, int cells);
std::string shown_text(int row, int column, int cells);

uint8_t attribute_of(const TextState& text, int row, int column);
// The first text row whose cell at `column` has `attribute`, or -1.
int row_with_attribute(int column, uint8_t attribute);

// Expects every code and attribute cell to be as in `before`; names the cells that differ.
void expect_same_screen(const TextState& before);

// Fills every code and attribute cell with values that differ from cell to cell, so a
// cell put back in the wrong place shows.
void fill_screen_with_pattern();
