#include "textui/menu_window.h"

int read_key() { return 27; }
int open_window(MenuWindow&) { return 0; }
int run_menu(MenuWindow&, int) { return -1; }
void close_window(MenuWindow&) {}
void draw_items(MenuWindow&) {}
void paint_item(MenuWindow&, int, uint8_t) {}
