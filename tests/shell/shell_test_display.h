// A display for shell tests: hands over keys one at a time, like feed_keys, and keeps a copy
// of the machine each time the program waits, so a box can be checked while it shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

struct Waits {
    std::vector<Machine> seen;   // the machine at each wait, in order
};

// Installs the display; `waits` must outlive it. After the keys, ESC, as feed_keys does.
void watch_waits(Waits& waits, std::vector<uint16_t> keys);

// Shift-JIS bytes of `count` cells of a text row (a double-byte character counts two cells).
std::string row_bytes(const Machine& m, int row, int column, int count);
uint8_t attribute_of(const Machine& m, int row, int column);
