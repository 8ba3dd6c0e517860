#include "shell/main_menu.h"

#include "platform/graphics/palettes.h"
#include "platform/text/console.h"
#include "textui/error_report.h"

namespace {

constexpr std::array<const char*, main_menu_item_count> main_menu_items{"L/ 元絵ファイルを読み込む...",
                                                                        "M/ ＲＤＳを作成する", "S/ ＲＤＳを保存する...",
                                                                        "O/ 作成条件を設定する...", "Q/ 終了する"};

void fill_main_menu(MainLoop& loop) {
    loop.items = main_menu_items;
    MenuWindow& menu = loop.menu;
    menu = make_window(0, 0, 31, 1, 133, 197);
    menu.title = " Dotweave(MS-DOS版) Ver.2.00";
    menu.items = loop.items.data();
    menu.item_count = main_menu_item_count;
}

// The page last shown stays at full brightness, with no window over it, until a key.
void pause_for_view(MainLoop& loop) {
    set_normal_palette();
    if (loop.view_pause) read_key();
    loop.view_pause = true;
}

CycleEnd run_cycle(MainLoop& loop) {
    pause_for_view(loop);
    set_dimmed_palette();
    // The window's save buffers are the only memory the menu needs; without them it cannot show.
    if (open_window(loop.menu) < 0) report_error(1);
    loop.selection = run_menu(loop.menu, loop.selection);
    return carry_out_choice(loop, loop.selection);
}

}  // namespace

void start_main_menu(MainLoop& loop) {
    fill_main_menu(loop);
    console_print("\x1b[2J");
    console_print("\x1b[s");
    console_print("\x1b[>5h");
}

void run_main_menu(MainLoop& loop) {
    start_main_menu(loop);
    for (;;) {
        if (run_cycle(loop) == CycleEnd::menu_start) start_main_menu(loop);
    }
}
