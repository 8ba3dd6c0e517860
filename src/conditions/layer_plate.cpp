#include "conditions/layer_order.h"

#include "platform/graphics/graphics_kit.h"

void draw_layer_plate(int x, int y, int width, int height, int slant, int colour) {
    gk_set_color(colour);
    // One line per row, each a dot further left: this is what slants the plate.
    for (int k = 0; k < height; ++k) {
        gk_move_to(x + slant - k, y + k);
        gk_line_to(x + slant + width - k, y + k);
    }
    gk_set_color(7);
    gk_set_line_style(0xFFFF);
    gk_move_to(x + slant, y);
    gk_line_to(x + slant + width, y);
    gk_line_to(x + width, y + height);
    gk_line_to(x, y + height);
    gk_line_to(x + slant, y);
}

void draw_layer_plates(const LayerOrder& order) {
    for (int level = 0; level <= max_colour_index; ++level) {
        draw_layer_plate(450, plate_top(level), 100, 30, 30, order[level]);
    }
}
