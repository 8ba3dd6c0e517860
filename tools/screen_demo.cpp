// A small program on the emulated machine: draws a few shapes, prints text (also
// Japanese) through the console and waits for a key. It shows that a display, the
// graphics, the text screen and the keyboard work together, without the whole program.
#include <cstdio>

#include "platform/display/display_choice.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/headless/power_on.h"
#include "platform/keyboard/keyboard.h"
#include "platform/text/console.h"
#include "platform/text/text_screen.h"

namespace {

void draw_shapes() {
    gk_set_color(1);
    gk_rectangle(3, 40, 40, 279, 199);
    gk_set_color(2);
    gk_ellipse(3, 320, 60, 599, 239);
    gk_set_color(14);
    gk_set_line_style(0xF0F0);
    gk_move_to(0, 399);
    gk_line_to(639, 250);
    gk_set_line_style(0xFFFF);
    gk_set_color(15);
    gk_rectangle(2, 100, 260, 300, 360);
    gk_set_color(12);
    gk_flood_fill(200, 310, 15);
}

// A bar in yellow, reversed: the frame colour of the program's cursor.
void draw_bar(int row, int first_column, int last_column) {
    for (int column = first_column; column <= last_column; ++column) set_text_attribute(row, column, 197);
}

void print_texts() {
    console_print("\x1b[2J\x1b[>5h");
    console_print("\x1b[3;5;H%s", "Dotweave screen demo");
    console_print("\x1b[5;5;H%s", "日本語の表示：立体視 ▼▲");
    console_print("\x1b[7;5;H%s", " reversed bar ");
    draw_bar(6, 4, 17);
    console_print("\x1b[9;5;H%s", "A:\\PICS");
    console_print("\x1b[25;1;H%s", "何かキーを押してください");
}

}  // namespace

int main() {
    int exit_code = 0;
    if (!install_display_from_environment(exit_code)) return exit_code;
    power_on_machine();
    if (!gk_set_video_mode(85)) {
        std::fprintf(stderr, "dotweave-screen-demo: no display for 640x400 in 16 colours\n");
        return 5;
    }
    gk_clear_screen(0);
    draw_shapes();
    print_texts();
    bios_key_read();
    gk_set_video_mode(-1);
    return 0;
}
