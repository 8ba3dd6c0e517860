// The program's two palettes: the normal one, and the dimmed one shown behind its windows.
#pragma once

#include <array>
#include <cstdint>

constexpr int palette_entries = 16;

extern const std::array<uint32_t, palette_entries> normal_palette;
extern const std::array<uint32_t, palette_entries> dimmed_palette;

void set_normal_palette();
void set_dimmed_palette();
bool normal_palette_on();
