// Browsing for a source picture. The selector really changes the current drive and
// directory while it runs and puts both back on every way out.
#include "textui/file_selector.h"

#include <string>

#include "platform/dos/dos.h"
#include "platform/graphics/palettes.h"
#include "platform/text/console.h"
#include "textui/dialogs.h"
#include "textui/text_fit.h"

namespace {

// The directory shown: its full path, from which chosen paths are built, and the title
// copy the window points at, which may be shortened.
struct SelectorView {
    std::string directory;
    std::string title;
};

thread_local SelectorView view;

// The question's apostrophes and "を読み込みますか?" leave this much of the widest
// question a centred box can show for the name.
constexpr int question_name_room = 58;

MenuWindow selector_window() { return make_window(2, 2, 14, 4, 165, 197); }

// Fills the window for the current directory and opens it; false when it cannot open.
bool show_current_directory(MenuWindow& window, const char* pattern) {
    view.directory = dos_current_directory();
    window.item_count = static_cast<uint16_t>(build_file_list(pattern));
    window.items = file_list_names();
    view.title = selector_title(view.directory, window_scrolls(window));
    window.title = view.title.c_str();
    return open_window(window) >= 0;
}

bool list_again(MenuWindow& window, const char* pattern) {
    close_window(window);
    return show_current_directory(window, pattern);
}

// The cursor as `run_menu` takes it: a visible index, in a list that may be scrolled.
int visible_cursor(const MenuWindow& window, int k) { return k - window.columns * window.scroll; }

std::string item_path(const std::string& item) {
    DosPathParts parts;
    parts.directory = view.directory;
    parts.name = item;
    return dos_join_path(parts);
}

std::string without_extension(const std::string& path) {
    DosPathParts parts = dos_split_path(path);
    parts.extension.clear();
    return dos_join_path(parts);
}

enum class Pass { again, relisted, chosen, window_lost };

struct PassResult {
    Pass pass;
    int cursor = 0;
};

PassResult enter_directory(MenuWindow& window, const char* pattern, std::string name) {
    name.pop_back();  // the "\"
    // A directory that cannot be entered (removed meanwhile) just shows this one again.
    dos_change_directory(name);
    return {list_again(window, pattern) ? Pass::relisted : Pass::window_lost};
}

PassResult go_to_drive(MenuWindow& window, const char* pattern, int drive, int k) {
    if (change_drive(drive) != 0) return {Pass::again, visible_cursor(window, k)};
    return {list_again(window, pattern) ? Pass::relisted : Pass::window_lost};
}

PassResult ask_to_load(const MenuWindow& window, int k, std::string& path_out) {
    const std::string& item = file_list_name(k);
    // A long name gives way at its front, so the question stays whole.
    const std::string question = "'" + shortened_from_left(item, question_name_room) + "'を読み込みますか?";
    if (confirm(question.c_str()) != 1) return {Pass::again, visible_cursor(window, k)};
    path_out = item_path(item);
    return {Pass::chosen};
}

PassResult act_on_item(MenuWindow& window, const char* pattern, int k, std::string& path_out) {
    const uint16_t flag = file_list_flags()[k];
    if (flag == no_files_flag) {
        console_put_char(7);
        return {Pass::again, visible_cursor(window, k)};
    }
    if (flag >= drive_item_flag) return go_to_drive(window, pattern, flag - drive_item_flag, k);
    if (flag & dos_attribute_directory) return enter_directory(window, pattern, file_list_name(k));
    return ask_to_load(window, k, path_out);
}

// Back to where the caller was: its drive, then that drive's directory.
void restore_place(int drive, const std::string& directory) {
    dos_set_drive(drive);
    dos_change_directory(directory);
}

void release_view() {
    clear_file_list();
    view = SelectorView{};
}

}  // namespace

int select_picture_file(const char* pattern, std::string& path_out) {
    const int start_drive = dos_get_drive();
    const std::string start_directory = dos_current_directory();
    MenuWindow window = selector_window();
    bool open = show_current_directory(window, pattern);
    int result = -1;
    int cursor = 0;
    while (open) {
        // A question or an error message in the pass before has shown the normal palette.
        set_dimmed_palette();
        const int k = run_menu(window, cursor);
        if (k < 0) break;
        std::string chosen;
        const PassResult pass = act_on_item(window, pattern, k, chosen);
        if (pass.pass == Pass::window_lost) open = false;
        if (pass.pass == Pass::chosen) {
            result = k;
            path_out = without_extension(chosen);
            break;
        }
        cursor = pass.cursor;
    }
    if (open) close_window(window);
    restore_place(start_drive, start_directory);
    release_view();
    return result;
}
