#include <gtest/gtest.h>

#include <string>

#include "main_menu_screen.h"
#include "program_run.h"

namespace {

struct MissingCase {
    const char* name;
    const char* keys;  // choose the item, snap the box, acknowledge, snap the menu
    std::string message;
    int cursor;  // the menu comes back on the item chosen
    const char* visual_page;
};

// Before any picture is loaded there is nothing to make a stereogram from or to save.
TEST(Errors, MakingOrSavingWithoutAPictureShowsTheRedBoxAndTheMenuComesBack) {
    const MissingCase cases[] = {
        {"make", "Down Enter snap error Enter snap back", utf8(u8" 元絵がありません,元絵を読み込んでください "), 1,
         "1"},
        {"save", "Down Down Enter snap error Esc snap back", utf8(u8" RDSがありません,先に作成してください "), 2, "0"},
        {"save by letter", "\"S\" Enter snap error Enter snap back", utf8(u8" RDSがありません,先に作成してください "),
         2, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = run_keys(c.keys);
        EXPECT_EQ(result.exit_code, 0);
        const int length = cells(c.message);
        const int left = (80 - length) / 2;
        EXPECT_EQ(box_differences(result, "error", 10, 12, left, left + length + 1, 69), "");
        EXPECT_EQ(text_at(result, "error", 10, left + 1), utf8(u8"エラー"));
        EXPECT_EQ(text_at(result, "error", 11, left + 1), c.message.substr(0, c.message.size() - 1));
        EXPECT_EQ(result.state("error", "bells"), "1");
        EXPECT_EQ(result.state("error", "palette"), "dimmed");
        EXPECT_EQ(main_menu_differences(result, "error", -1), "") << "the menu stays under the box";

        // Straight back to the menu: a pause would show the picture without a window.
        EXPECT_EQ(main_menu_differences(result, "back", c.cursor), "");
        EXPECT_EQ(box_differences(result, "back", 7, 24, 0, 79, 225), "");
        EXPECT_EQ(result.state("back", "palette"), "dimmed");
        EXPECT_EQ(result.state("back", "bells"), "1");
        EXPECT_EQ(result.state("back", "visual_page"), c.visual_page);
    }
}

TEST(Errors, OnlyEnterOrEscClosesTheBox) {
    auto result = run_keys("Down Enter snap e0 Space snap e1 \"y\" snap e2 Down snap e3 Enter snap back");
    for (const char* snap : {"e0", "e1", "e2", "e3"}) {
        EXPECT_EQ(text_at(result, snap, 10, 19), utf8(u8"エラー")) << snap;
        EXPECT_EQ(result.state(snap, "palette"), "dimmed") << snap;
        EXPECT_EQ(result.state(snap, "bells"), "1") << snap;
    }
    EXPECT_EQ(main_menu_differences(result, "back", 1), "");
}

}  // namespace
