// Keys fed one at a time with a look at the machine each time the code waits, and
// readers for what the creation-conditions screens leave on the text screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Like feed_keys, but calls look(i) when the code waits for key i (i = keys.size() at
// the first wait after the last key). Once the keys run out, ESC is handed over.
void watch_keys(std::vector<uint16_t> keys, std::function<void(int waited)> look);

// Key data of a typed letter or digit.
uint16_t key(char c);

// The Shift-JIS bytes shown in `cells` cells from (row, column); both halves of a
// double-byte character must lie inside.
std::string screen_text(int row, int column, int cells);
// The first text row whose cell at `column` has `attribute`, or -1.
int row_with_attribute(int column, uint8_t attribute);
