// Keys fed one at a time, as feed_keys does, with a copy of what the user sees taken each
// time the code under test waits; and readers for the text screen.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

struct SeenScreen {
    TextState text;
    std::array<uint32_t, 16> palette{};
};

// seen_screens()[i] is the screen at the moment key i was about to be handed over.
void probe_keys(std::vector<uint16_t> keys);
const std::vector<SeenScreen>& seen_screens();

// Key data of a typed letter or digit, as the keyboard gives it (character code only).
uint16_t key(char c);

// The Shift-JIS bytes shown in `cells` cells from (row, column) of a screen.
std::string shown_text(const TextState& text, int row, int column, int cells);
std::string shown_text(int row, int column, int cells);

// Expects every code and attribute cell to be as in `before`; names the cells that differ.
void expect_same_screen(const TextState& before);

// Fills every code and attribute cell with values that differ from cell to cell, so a
// cell put back in the wrong place shows.
void fill_screen_with_pattern();
