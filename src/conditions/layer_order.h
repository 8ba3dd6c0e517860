// The layer order editor and the plates of the depth levels.
#pragma once

#include <array>
#include <cstdint>

#include "classic/depth_settings.h"

using LayerOrder = std::array<int8_t, max_colour_index + 1>;

void edit_layer_order(int level);
void draw_layer_plate(int x, int y, int width, int height, int slant, int colour);

// The plates of all levels in the given order, level 0 first so each covers the one below.
void draw_layer_plates(const LayerOrder& order);
// The y of the top edge of level's plate; the marker points there too.
constexpr int plate_top(int level) { return 320 - 16 * level; }
