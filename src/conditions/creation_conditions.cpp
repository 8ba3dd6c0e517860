#include "conditions/creation_conditions.h"

#include <array>
#include <string>

#include "conditions/conditions_texts.h"
#include "conditions/layer_order.h"
#include "files/depth_settings_file.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/palettes.h"
#include "platform/text/console.h"
#include "textui/dialogs.h"
#include "textui/error_report.h"
#include "textui/menu_window.h"

namespace {

constexpr int first_level_item = 4;
constexpr int item_count = max_colour_index + 1 + first_level_item;

enum Choice { leave = 0, reset = 1, colour_mode = 2, assist_marks = 3 };

// The window's texts; they must outlive the window, which is reopened on every pass.
struct ConditionsWindow {
    MenuWindow window;
    std::array<std::string, item_count> texts;
    std::array<const char*, item_count> items{};
    std::string title;
};

void fill_window(ConditionsWindow& w) {
    w.window = make_window(2, 5, 44, 1, 165, 197);
    w.window.item_count = item_count;
    w.window.items = w.items.data();
    w.texts[leave] = "S/ 設定をセーブしてメインメニューに戻る";
    w.texts[reset] = "R/ 作成条件を初期値に戻す";
}

// Builds the texts that follow the conditions; each level's number goes beside its plate.
void build_texts(ConditionsWindow& w, const DepthSettings& settings) {
    w.texts[colour_mode] = colour_mode_item(settings);
    w.texts[assist_marks] = assist_marks_item(settings);
    for (int level = 0; level <= max_colour_index; ++level) {
        w.texts[first_level_item + level] = level_item(settings, level);
        console_print("\x1b[%d;%d;H%2d", 22 - level, 54, level);
    }
    for (int i = 0; i < item_count; ++i) w.items[i] = w.texts[i].c_str();
    w.title = conditions_title(settings);
    w.window.title = w.title.c_str();
}

// A flag from a settings file may hold 2..15, which counts as on; switching it must turn it off.
int16_t toggled(int16_t flag) { return flag ? 0 : 1; }

void reset_conditions() {
    if (!confirm("現在の設定が失われます, よろしいですか?")) return;
    reset_depth_settings();
    gk_set_color(0);
    gk_rectangle(3, 450, 0, 639, 399);
    draw_layer_plates(depth_settings().layer_palette);
}

// Carries out one choice; false when the screen is to be left.
bool act_on(int choice) {
    DepthSettings& settings = depth_settings();
    switch (choice) {
        case -1:
        case leave: return false;
        case reset: reset_conditions(); break;
        case colour_mode: settings.colour_dots = toggled(settings.colour_dots); break;
        case assist_marks: settings.assist_marks = toggled(settings.assist_marks); break;
        default:
            edit_layer_order(choice - first_level_item);
            draw_layer_plates(settings.layer_palette);
            break;
    }
    return true;
}

// One menu pass: the window is rebuilt from the conditions, so its cursor starts on item 0.
bool run_pass(ConditionsWindow& w) {
    build_texts(w, depth_settings());
    if (open_window(w.window) < 0) return false;
    gk_set_color(0);
    gk_rectangle(3, 600, 0, 615, 399);
    int choice = run_menu(w.window, 0);
    bool stay = act_on(choice);
    close_window(w.window);
    return stay;
}

void keep_or_undo(const DepthSettings& on_entry, const std::string& settings_file_name) {
    if (!confirm("設定状況をセーブします,よろしいですか?")) {
        depth_settings() = on_entry;
        return;
    }
    if (write_settings(settings_file_name) != 0) {
        error_subject() = "階層設定情報ファイル";
        report_error(4);
    }
}

}  // namespace

void edit_creation_conditions(const std::string& settings_file_name) {
    const DepthSettings on_entry = depth_settings();
    ConditionsWindow w;
    fill_window(w);
    gk_set_color(0);
    gk_rectangle(3, 0, 0, 639, 399);
    set_normal_palette();
    draw_layer_plates(depth_settings().layer_palette);
    console_print("\x1b[24;58;H階層設定状況");
    while (run_pass(w)) {}
    keep_or_undo(on_entry, settings_file_name);
}
