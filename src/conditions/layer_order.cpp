#include "conditions/layer_order.h"

void edit_layer_order(int) {}
void draw_layer_plate(int, int, int, int, int, int) {}
