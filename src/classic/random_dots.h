// The dot sources' rules as plain functions of the generator's state, so that the scan can
// draw a dot for every record and keep it only where a new pair starts, without a branch.
#pragma once

#include <cstdint>

#include "classic/depth_settings.h"

// The C library's classic linear congruential generator, so a seed gives the same dots everywhere.
constexpr uint32_t next_random_state(uint32_t state) { return state * 214013u + 2531011u; }
constexpr int random_of(uint32_t state) { return static_cast<int>((state >> 16) & 0x7FFF); }

// Never 0: a black dot would vanish into the cleared page.
constexpr int colour_dot_of(int random) { return 1 + random % max_colour_index; }
// White four times in ten.
constexpr int mono_dot_of(int random) { return random % 10 + 1 < 5 ? 7 : 0; }

// The state the next draw starts from; seed_random sets it.
uint32_t random_state();
