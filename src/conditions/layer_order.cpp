#include "conditions/layer_order.h"

#include <string>
#include <utility>

#include "platform/graphics/graphics_kit.h"
#include "platform/text/console.h"
#include "textui/menu_window.h"

namespace {

enum Choice { move_up = 0, move_down = 1, accept = 2 };

const char* const order_items[] = {"U/ レベルを上げる", "D/ レベルを下げる", "S/ 決定する"};

// The white triangle beside the plate where the moving colour stands. Wiping the box
// around it first takes away the marker of the level it came from.
void draw_marker(int level) {
    int b = plate_top(level);
    gk_set_color(0);
    gk_rectangle(3, 600, b - 50, 615, b + 50);
    gk_set_color(7);
    gk_move_to(600, b);
    gk_line_to(615, b - 15);
    gk_line_to(615, b + 15);
    gk_line_to(600, b);
    gk_flood_fill(601, b, 7);
}

// Swaps the moving colour with its neighbour `step` levels away; the bell at either end.
void move_colour(LayerOrder& work, int& level, int step) {
    int target = level + step;
    if (target < 0 || target > max_colour_index) {
        console_put_char(7);
        return;
    }
    std::swap(work[level], work[target]);
    level = target;
}

}  // namespace

void edit_layer_order(int level) {
    LayerOrder work = depth_settings().layer_palette;
    int current = level;
    int start = 0;

    std::string title = "階層レベル" + std::to_string(level) + "を変更する";
    MenuWindow window = make_window(20, 10, 22, 1, 197, 133);
    window.item_count = 3;
    window.items = order_items;
    window.title = title.c_str();
    if (open_window(window) < 0) return;

    for (bool editing = true; editing;) {
        draw_layer_plates(work);
        draw_marker(current);
        int r = run_menu(window, start);
        start = r;
        switch (r) {
            case move_up: move_colour(work, current, +1); break;
            case move_down: move_colour(work, current, -1); break;
            case accept:
                depth_settings().layer_palette = work;
                editing = false;
                break;
            default: editing = false; break;
        }
    }
    close_window(window);
}
