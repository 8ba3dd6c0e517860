/*
 * Plays key scripts through the whole program to test the creation-conditions screen: what it
 * shows, what it saves, and what happens to a stereogram made before it is opened. Each script
 * takes named snapshots on the way and ends with the keys that quit; the expected texts are then
 * looked up by row in those snapshots. The last two tests form a pair, answering yes and no to the
 * question whether the stereogram may be cleared, and both then try to save it.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "program_run.h"

namespace {

// Snapshots are UTF-8; u8 literals keep the expected texts from being compiled to Shift-JIS.
bool contains(const std::string& text, std::u8string_view part) {
    // char8_t and char hold the same bytes, so only the type of the view changes and nothing is
    // converted.
    return text.find(std::string_view(reinterpret_cast<const char*>(part.data()), part.size())) != std::string::npos;
}

// A plane picture set for the screen at power-on: some dots of colour 1 on black.
std::string write_screen_picture(const std::string& directory) {
    std::string blue(32000, '\0'), empty(32000, '\0');
    for (int y = 100; y < 300; ++y) {
        // 80 bytes make a row of 640 dots, so bytes 20 to 39 of rows 100 to 299 give a block at x
        // 160 to 319.
        for (int byte = 20; byte < 40; ++byte) blue[80 * y + byte] = static_cast<char>(0xFF);
    }
    std::string base = directory + "/SCREEN";
    write_file(base + ".B1", blue);
    write_file(base + ".R1", empty);
    write_file(base + ".G1", empty);
    write_file(base + ".E1", empty);
    // The name has no extension, as DOTWEAVE_SCREEN expects it.
    return base;
}

TEST(ConditionsEndToEnd, ScreenShowsOnPageOneAndYesWritesTheDefaultSettingsFile) {
    ProgramRun run;
    run.keys = R"(
        "O" Enter          # the creation-conditions screen
        snap screen
        "M" Enter          # switch to monochrome dots
        Esc                # leave; the save question
        snap question
        "Y" Enter
        snap menu
        Esc "Y" Enter      # quit
    )";
    ProgramResult result = run_program(run);
    EXPECT_EQ(result.exit_code, 0);

    auto screen = result.text_rows("screen");
    // Stops the test if rows are missing, since the indexing below would run past the end.
    ASSERT_EQ(screen.size(), 25u);
    EXPECT_TRUE(contains(screen[5], u8"現在値 = 16階層/COLOR/･･")) << screen[5];
    EXPECT_TRUE(contains(screen[10], u8"0/ 階層レベル 0＝パレット 0(黒  )を変更する")) << screen[10];
    EXPECT_TRUE(contains(screen[22], u8"▼")) << screen[22];
    EXPECT_TRUE(contains(screen[23], u8"階層設定状況")) << screen[23];
    EXPECT_TRUE(contains(screen[0], u8"Dotweave")) << "the main menu stays underneath";
    EXPECT_EQ(result.state("screen", "palette"), "normal");
    EXPECT_EQ(result.state("screen", "visual_page"), "1");
    EXPECT_EQ(result.state("screen", "active_page"), "1");

    auto question = result.text_rows("question");
    ASSERT_EQ(question.size(), 25u);
    EXPECT_TRUE(contains(question[8], u8"設定状況をセーブします,よろしいですか?")) << question[8];

    // The first sixteen lines are the colours of levels 0 to 15, which no key here changed. Every
    // number ends in CR LF, the last one too.
    EXPECT_EQ(read_file(result.working_directory + "/@DEFAULT.RDS"),
              "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n1\r\n0\r\n");

    // Back in the main menu: the level numbers and the caption are gone, the cursor on O/.
    auto menu = result.text_rows("menu");
    ASSERT_EQ(menu.size(), 25u);
    EXPECT_FALSE(contains(menu[23], u8"階層設定状況")) << menu[23];
    EXPECT_TRUE(contains(menu[4], u8"O/ 作成条件を設定する...")) << menu[4];
    EXPECT_EQ(result.attribute_at("menu", 4, 1), 197);
    EXPECT_EQ(result.state("menu", "visual_page"), "0");
}

TEST(ConditionsEndToEnd, AfterAStereogramTheScreenAsksFirstAndSavingThenFindsNoStereogram) {
    std::string directory = make_temp_dir();
    ProgramRun run;
    // Without -n the screen is cleared at the start and M would have no picture to work on.
    run.arguments = {"-n"};
    run.environment["DOTWEAVE_SCREEN"] = write_screen_picture(directory);
    // Enter alone at the save question leaves without saving, where the test above types Y first.
    // That does not bring the stereogram back: the Y given on entry has already cleared it.
    run.keys = R"(
        "M" Enter          # make a stereogram of the picture on the screen
        Space              # the pause that shows it
        "O" Enter
        snap ask
        "Y" Enter
        snap screen
        Esc Enter          # leave without saving
        Space              # the pause
        "S" Enter
        snap saving
        Enter
        Esc "Y" Enter
    )";
    ProgramResult result = run_program(run);
    EXPECT_EQ(result.exit_code, 0);

    auto ask = result.text_rows("ask");
    ASSERT_EQ(ask.size(), 25u);
    EXPECT_TRUE(contains(ask[8], u8"RDS画面を消去します,よろしいですか?")) << ask[8];

    auto screen = result.text_rows("screen");
    ASSERT_EQ(screen.size(), 25u);
    EXPECT_TRUE(contains(screen[5], u8"現在値 = 16階層/COLOR/･･")) << screen[5];

    auto saving = result.text_rows("saving");
    ASSERT_EQ(saving.size(), 25u);
    EXPECT_TRUE(contains(saving[11], u8" RDSがありません,先に作成してください ")) << saving[11];
}

TEST(ConditionsEndToEnd, DecliningToClearTheStereogramKeepsIt) {
    std::string directory = make_temp_dir();
    ProgramRun run;
    run.arguments = {"-n"};
    run.environment["DOTWEAVE_SCREEN"] = write_screen_picture(directory);
    run.keys = R"(
        "M" Enter
        Space
        "O" Enter
        Enter              # N/: keep the stereogram
        Space
        "S" Enter
        snap saving        # the name entry, not error 7
        Esc
        Esc "Y" Enter
    )";
    ProgramResult result = run_program(run);
    EXPECT_EQ(result.exit_code, 0);
    auto saving = result.text_rows("saving");
    ASSERT_EQ(saving.size(), 25u);
    EXPECT_TRUE(contains(saving[4], u8"セーブファイル名")) << saving[4];
    // Searched in the whole snapshot, because the message must not stand in any row.
    EXPECT_FALSE(contains(result.snapshot("saving"), u8"RDSがありません"));
}

}  // namespace
