// The layer order editor and the plates of the depth levels.
#pragma once

void edit_layer_order(int level);
void draw_layer_plate(int x, int y, int width, int height, int slant, int colour);
