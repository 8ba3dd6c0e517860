#include "platform/graphics/exit_program.h"
#include "platform/graphics/palettes.h"
#include "shell/main_program.h"

#include "classic/depth_settings.h"
#include "files/depth_settings_file.h"
#include "platform/display/display.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/headless/snapshot.h"
#include "shell/main_menu.h"
#include "textui/error_report.h"

namespace {

constexpr int video_mode_640x400 = 85;
constexpr int clear_graphics_and_text = 0;

void set_up_screen() {
    if (gk_set_video_mode(video_mode_640x400) == 0) report_error(5);
    if (gk_set_visual_page(1) < 0) report_error(5);
    gk_set_active_page(1);
    gk_clear_screen(clear_graphics_and_text);
}

// With "-n" whatever page 0 shows is the source picture, so neither page is touched.
void select_page_zero(ProgramState& state) {
    gk_set_active_page(0);
    gk_set_visual_page(0);
    if (state.keep_screen) {
        state.picture_loaded = true;
    } else {
        gk_clear_screen(clear_graphics_and_text);
    }
}

// A missing or damaged "@DEFAULT.RDS" is normal on a first run: the defaults, silently.
void read_default_settings(ProgramState& state) {
    state.settings_file_name = "@DEFAULT.RDS";
    if (read_settings(state.settings_file_name) != 0) reset_depth_settings();
}

}  // namespace

void run_program(int argc, char** argv) {
    dos_set_critical_error_handler(critical_error_handler);
    // Closing the window (or a key script running out) leaves the way a quit does, or, at a
    // fatal error's box, the way acknowledging it would.
    set_switch_off_handler(exit_at_switch_off);
    set_snapshot_palettes(normal_palette, dimmed_palette);
    ProgramState& state = program_state();
    if (argc > 1) parse_command_line(argv[1]);
    if (!state.keep_screen) set_up_screen();
    select_page_zero(state);
    read_default_settings(state);
    MainLoop loop;
    run_main_menu(loop);
}
