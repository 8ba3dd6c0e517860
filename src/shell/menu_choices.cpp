/*
 * Routes a menu choice to its handler, and holds the handlers for the conditions screen and for
 * quitting. A refused confirm closes the menu and lets the loop go on with its next cycle. The
 * CycleEnd returned tells run_main_menu whether to set the menu up afresh first.
 */
#include "shell/main_menu.h"

#include "conditions/creation_conditions.h"
#include "platform/graphics/exit_program.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/text/console.h"
#include "shell/main_program.h"
#include "textui/dialogs.h"

namespace {

constexpr int clear_graphics_only = 3;

}  // namespace

CycleEnd carry_out_choice(MainLoop& loop, int choice) {
    switch (choice) {
        case 0: return load_choice(loop);
        case 1: return make_choice(loop);
        case 2: return save_choice(loop);
        case conditions_item: return conditions_choice(loop);
        default: return quit_choice(loop);  // "Q/" and ESC
    }
}

// The conditions screen draws its plates on page 1, so a stereogram there is lost.
CycleEnd conditions_choice(MainLoop& loop) {
    ProgramState& state = program_state();
    if (state.stereogram_made && !confirm("RDS画面を消去します,よろしいですか?")) {
        close_window(loop.menu);
        return CycleEnd::next_cycle;
    }
    // With the flag down, save_choice refuses and make_choice no longer asks before drawing.
    state.stereogram_made = false;
    gk_set_active_page(1);
    gk_set_visual_page(1);
    gk_clear_screen(clear_graphics_only);
    edit_creation_conditions(state.settings_file_name);
    gk_set_active_page(0);
    gk_set_visual_page(0);
    close_window(loop.menu);
    if (!state.picture_loaded) loop.view_pause = false;
    return CycleEnd::menu_start;
}

CycleEnd quit_choice(MainLoop& loop) {
    if (confirm("終了します,よろしいですか?")) {
        // Undoes the cursor save and the >5h mode sent by start_main_menu.
        console_print("\x1b[u");
        console_print("\x1b[>5l");
        close_window(loop.menu);
        exit_program(0);
    }
    close_window(loop.menu);
    // The menu cursor goes back to the first item instead of staying on quitting.
    loop.selection = 0;
    if (!program_state().picture_loaded) loop.view_pause = false;
    return CycleEnd::next_cycle;
}
