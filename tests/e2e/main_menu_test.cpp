/*
 * Checks the main menu from its first appearance to the end of the program, using key scripts and
 * the snapshots they take. The menu's own rows are compared by main_menu_differences and the rest
 * of the screen by box_differences, so a leftover window shows up as a difference. The tests cover
 * moving the cursor, switching the palette, the question before quitting and the pause that may
 * come before the menu returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_menu_screen.h"
#include "program_run.h"

namespace {

// The snapshot is taken before any key, so this is the state the program starts in.
TEST(MainMenu, OpensInTheTopLeftCornerOverTheDimmedPicture) {
    auto result = run_keys("snap menu");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(main_menu_differences(result, "menu", 0), "");
    EXPECT_EQ(result.state("menu", "palette"), "dimmed");
    EXPECT_EQ(result.state("menu", "visual_page"), "0");
    EXPECT_EQ(result.state("menu", "bells"), "0");
    // Takes the last word of the cursor state. If there is no blank, rfind returns npos, adding 1
    // wraps to 0 and the whole text is compared.
    EXPECT_EQ(result.state("menu", "cursor").substr(result.state("menu", "cursor").rfind(' ') + 1), "hidden");
    // Rows 7 to 24 lie below the menu, and the next check covers columns 33 to 79 to the right of
    // it.
    EXPECT_EQ(box_differences(result, "menu", 7, 24, 0, 79, 225), "") << "nothing else on the screen";
    EXPECT_EQ(box_differences(result, "menu", 0, 6, 33, 79, 225), "");
}

struct MoveCase {
    const char* keys;
    int cursor;
};

// One run: every key moves the cursor from where the one before left it.
TEST(MainMenu, CursorKeysAndItemLettersMoveTheCursorWithoutChoosing) {
    // Left and Right act like Up and Down, and the cursor stops at both ends instead of wrapping.
    // Letters work in either case; Z, 1 and / belong to no item and leave the cursor where it was.
    const MoveCase moves[] = {
        {"Down", 1},  {"Down", 2},  {"Down", 3},  {"Down", 4},     {"Down", 4},  // no item below the last
        {"Up", 3},    {"Left", 2},  {"Right", 3}, {"Up Up Up", 0}, {"Up", 0},
        {"Left", 0},  {"\"S\"", 2}, {"\"l\"", 0}, {"\"s\"", 2},    {"\"Q\"", 4},
        {"\"Z\"", 4}, {"\"m\"", 1}, {"\"o\"", 3}, {"\"1\"", 3},    {"\"/\"", 3},
    };
    // Each move is followed by its own snapshot, m0 to m19, so a failure can be traced to the key
    // that caused it.
    std::string script;
    for (std::size_t i = 0; i < std::size(moves); ++i)
        script += std::string(moves[i].keys) + " snap m" + std::to_string(i) + "\n";
    auto result = run_keys(script);
    EXPECT_EQ(result.exit_code, 0);
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        const std::string snap = "m" + std::to_string(i);
        EXPECT_EQ(main_menu_differences(result, snap, moves[i].cursor), "") << "after " << moves[i].keys;
        EXPECT_EQ(box_differences(result, snap, 7, 24, 0, 79, 225), "") << "no dialog after " << moves[i].keys;
        // Keys that have no effect, such as Up on the first item, must stay silent too.
        EXPECT_EQ(result.state(snap, "bells"), "0");
    }
}

// Down comes first so that the cursor is off its starting place; Space must neither move it nor
// choose the item.
TEST(MainMenu, TheSpaceBarSwitchesBetweenTheNormalAndTheDimmedPalette) {
    auto result = run_keys("Down snap before Space snap one Space snap two Space snap three");
    EXPECT_EQ(result.state("before", "palette"), "dimmed");
    EXPECT_EQ(result.state("one", "palette"), "normal");
    EXPECT_EQ(result.state("two", "palette"), "dimmed");
    EXPECT_EQ(result.state("three", "palette"), "normal");
    for (const char* snap : {"one", "two", "three"}) EXPECT_EQ(main_menu_differences(result, snap, 1), "") << snap;
}

// Row 8 holds the question and also the top frame; the answers follow on rows 9 and 10. The texts
// start at column 28, just inside the left frame at 27.
TEST(MainMenu, EscAsksWhetherToQuitInTheMagentaBox) {
    auto result = run_keys("Esc snap question");
    EXPECT_EQ(box_differences(result, "question", 8, 11, 27, 54, 101, 10), "");
    EXPECT_EQ(text_at(result, "question", 8, 28), utf8(u8"終了します,よろしいですか?"));
    EXPECT_EQ(text_at(result, "question", 9, 28), utf8(u8"Y/ は  い"));
    EXPECT_EQ(text_at(result, "question", 10, 28), utf8(u8"N/ いいえ"));
    EXPECT_EQ(result.state("question", "palette"), "dimmed");
    EXPECT_EQ(main_menu_differences(result, "question", -1), "") << "the menu stays under the question";
}

struct DeclineCase {
    const char* name;
    const char* keys;
};

// The cursor goes back to the first item even when the last choice was another one.
TEST(MainMenu, DecliningToQuitBringsTheMenuBackOnTheFirstItem) {
    // Before the question the cursor is on item 3, 2, 4 and 1 in turn, so ending on 0 cannot come
    // from its having stayed put. In the last case the second Enter closes the error box and Esc
    // then asks the question.
    const DeclineCase cases[] = {
        {"enter on no", "Down Down Down Esc Enter snap back"},
        {"esc in the question", "Down Down Esc Esc snap back"},
        {"quit item", "Down Down Down Down Enter Enter snap back"},
        {"after error 8", "Down Enter Enter Esc Enter snap back"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = run_keys(c.keys);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(main_menu_differences(result, "back", 0), "");
        EXPECT_EQ(box_differences(result, "back", 7, 24, 0, 79, 225), "") << "the question is gone";
        EXPECT_EQ(result.state("back", "palette"), "dimmed");
    }
}

TEST(MainMenu, YesEndsTheProgramWithExitCode0) {
    // The question opens on No, so Up or the letter y moves to Yes, and Enter is still needed to
    // confirm it.
    for (const char* keys :
         {"Esc Up Enter snap after Down", "Esc \"y\" Enter snap after Down", "\"q\" Enter Up Enter snap after Down"}) {
        SCOPED_TRACE(keys);
        auto result = run_keys(keys);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.snapshot("after"), "") << "the program must end before waiting again";
        EXPECT_EQ(result.standard_error, "");
    }
}

// Only a loaded picture makes the program pause before the menu; "-n" counts as one.
TEST(MainMenu, WithTheScreenKeptEveryCycleButTheFirstWaitsForAKey) {
    // Declining to quit ends the first cycle, and Space then ends the pause that opens the second.
    auto kept = run_keys("snap first Esc Enter snap pause Space snap second", {"-n"});
    EXPECT_EQ(kept.exit_code, 0);
    EXPECT_EQ(main_menu_differences(kept, "first", 0), "");
    EXPECT_EQ(no_window_differences(kept, "pause"), "") << "no window during the pause";
    EXPECT_EQ(text_at(kept, "pause", 0, 0), "");
    EXPECT_EQ(kept.state("pause", "palette"), "normal");
    EXPECT_EQ(main_menu_differences(kept, "second", 0), "");
    EXPECT_EQ(kept.state("second", "palette"), "dimmed");

    // The same steps without the argument and without Space: if the program paused here, the
    // second snapshot would show no menu.
    auto plain = run_keys("snap first Esc Enter snap second");
    EXPECT_EQ(main_menu_differences(plain, "first", 0), "");
    EXPECT_EQ(main_menu_differences(plain, "second", 0), "") << "no picture, no pause";
}

}  // namespace
