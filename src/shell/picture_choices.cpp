#include "platform/graphics/palettes.h"
#include "shell/main_menu.h"

#include "classic/depth_settings.h"
#include "classic/stereogram.h"
#include "files/depth_settings_file.h"
#include "files/plane_files.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graphics_kit.h"
#include "shell/main_program.h"
#include "textui/dialogs.h"
#include "textui/error_report.h"
#include "textui/file_selector.h"

namespace {

void show_and_draw_on(int page) {
    gk_set_active_page(page);
    gk_set_visual_page(page);
}

// A picture without its own conditions file gets one holding the conditions now in use.
void take_picture_settings(ProgramState& state) {
    if (!file_exists(state.settings_file_name)) {
        write_settings(state.settings_file_name);
    } else if (read_settings(state.settings_file_name) != 0) {
        reset_depth_settings();
    }
}

bool save_confirmed(MainLoop& loop) {
    loop.question = loop.name + "をセーブします,よろしいですか?";
    if (!confirm(loop.question.c_str())) return false;
    // Any plane of the set, whatever its case: each would be replaced.
    if (!any_plane_exists(loop.name)) return true;
    loop.question = loop.name + "は既に存在します,上書しますか?";
    return confirm(loop.question.c_str()) != 0;
}

// What DOS would refuse to make ("A:", "DIR\", wildcards, blanks) is refused here too,
// before anything is written: the host would make files no DOS name reaches.
int save_picture_as_typed(const std::string& base) {
    const std::string first_plane = base + plane_extensions[0];
    if (!dos_can_name_file(first_plane)) {
        error_subject() = first_plane;
        return 4;
    }
    return save_picture(base);
}

}  // namespace

CycleEnd load_choice(MainLoop& loop) {
    ProgramState& state = program_state();
    show_and_draw_on(0);
    if (select_picture_file("*.*", loop.name) < 0) {
        if (!state.picture_loaded) loop.view_pause = false;
        close_window(loop.menu);
        return CycleEnd::next_cycle;
    }
    if (int code = load_picture(loop.name); code != 0) report_error(code);
    set_normal_palette();
    // Even a failed load has overwritten page 0 with the planes read before the failure.
    state.picture_loaded = true;
    state.settings_file_name = loop.name + ".RDS";
    take_picture_settings(state);
    close_window(loop.menu);
    return CycleEnd::next_cycle;
}

CycleEnd make_choice(MainLoop& loop) {
    ProgramState& state = program_state();
    show_and_draw_on(1);
    if (state.stereogram_made && !confirm("RDSを再作成しますか?")) {
        close_window(loop.menu);
        return CycleEnd::next_cycle;
    }
    if (!state.picture_loaded) {
        report_error(8);
        loop.view_pause = false;
        close_window(loop.menu);
        return CycleEnd::next_cycle;
    }
    // The conditions about to be used are kept beside the picture.
    write_settings(state.settings_file_name);
    set_normal_palette();
    close_window(loop.menu);
    if (make_stereogram() != 0) report_error(1);
    state.stereogram_made = true;
    return CycleEnd::next_cycle;
}

CycleEnd save_choice(MainLoop& loop) {
    ProgramState& state = program_state();
    if (!state.stereogram_made) {
        report_error(7);
        if (!state.picture_loaded) loop.view_pause = false;
        close_window(loop.menu);
        return CycleEnd::next_cycle;
    }
    show_and_draw_on(1);
    loop.name = enter_text("セーブファイル名", 2, 4);
    if (!loop.name.empty() && save_confirmed(loop)) {
        set_normal_palette();
        if (save_picture_as_typed(loop.name) != 0) report_error(4);
    }
    close_window(loop.menu);
    return CycleEnd::next_cycle;
}
