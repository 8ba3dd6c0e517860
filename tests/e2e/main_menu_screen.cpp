/*
 * Builds the expected main menu and reports how a snapshot departs from it. The box comparison
 * comes first, then one line of text for each row whose wording differs, so an empty string means
 * a match and a failing test prints the whole list.
 */
#include "main_menu_screen.h"

namespace {

constexpr int menu_right = 32;
constexpr int menu_bottom = 6;

}  // namespace

ProgramResult run_keys(const std::string& keys, const std::vector<std::string>& arguments,
                       const std::string& working_directory) {
    ProgramRun run;
    run.keys = keys;
    run.arguments = arguments;
    run.working_directory = working_directory;
    return run_program(run);
}

std::vector<std::string> main_menu_items_utf8() {
    return {utf8(u8"L/ 元絵ファイルを読み込む..."), utf8(u8"M/ ＲＤＳを作成する"), utf8(u8"S/ ＲＤＳを保存する..."),
            utf8(u8"O/ 作成条件を設定する..."), utf8(u8"Q/ 終了する")};
}

std::string main_menu_differences(const ProgramResult& result, const std::string& snap, int cursor) {
    // Items start one row below the title, so cursor 0 expects the highlight on row 1 and cursor 4
    // on row 5; a negative cursor is passed on as -1.
    std::string differences =
        box_differences(result, snap, 0, menu_bottom, 0, menu_right, 133, cursor < 0 ? -1 : cursor + 1);
    auto expect_text = [&](int row, const std::string& text) {
        const std::string actual = text_at(result, snap, row, 1);
        if (actual != text) differences += snap + " row " + std::to_string(row) + ": \"" + actual + "\"\n";
    };
    expect_text(0, utf8(u8" Dotweave(MS-DOS版) Ver.2.00"));
    const auto items = main_menu_items_utf8();
    for (int i = 0; i < static_cast<int>(items.size()); ++i) expect_text(i + 1, items[i]);
    expect_text(menu_bottom, "");
    return differences;
}
