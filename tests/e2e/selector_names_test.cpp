// Host names in the file selector that no DOS disk could hold: long ones, lower-case ones,
// ones with control codes, directories that cannot be entered, deep paths.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "main_menu_screen.h"
#include "selector_screen.h"

namespace {

namespace fs = std::filesystem;

std::string repeated(const std::string& keys, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += keys + " ";
    return out;
}

// The question box covers the list's rows 8 to 11; centred, its left frame falls on the
// right half of a double-byte character of the items below.
TEST(SelectorNames, EveryRowOfTheDumpIsEightyCellsWhenAFrameCutsACharacter) {
    Tree tree;
    for (int k = 0; k < 30; ++k) tree.file("a/JP/" + utf8(u8"ああああ") + std::to_string(100 + k).substr(1) + ".B1");
    // Item 21 is ああああ20.B1, in row 8 from column 17: its question is 32 bytes, so the
    // box's left frame is column 24, the right half of the fourth あ.
    auto result = tree.run("a/JP", "Enter " + repeated("Down", 5) + "Right Enter snap question Esc snap back");
    const auto rows = result.text_rows("question");
    ASSERT_EQ(rows.size(), 25u);
    for (int row = 0; row < 25; ++row) EXPECT_EQ(cells(rows[row]), 80) << "row " << row << ": " << rows[row];
    EXPECT_EQ(cells_at(result, "question", 8, 17, 7), utf8(u8"あああ?"));
    EXPECT_EQ(cells_at(result, "question", 8, 25, 32), utf8(u8"'ああああ20.B1'を読み込みますか?"));
    EXPECT_EQ(item(result, "back", 21), utf8(u8"ああああ20.B1")) << "the box gives the cells back";
}

// No DOS name holds bytes 00h-1Fh or 7Fh; printed through the console they would be carried out.
TEST(SelectorNames, NamesWithControlCodesAreLeftOut) {
    const std::vector<std::string> names = {"\x1b[2J.B1", "\x1b[>5l.B1", "\a.B1", "TAB\t.B1", "DEL\x7f.B1"};
    for (const std::string& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        Tree tree;
        tree.file("a/PICS/" + name);
        tree.directory("a/PICS/\x1b[2J");
        tree.file("a/PICS/PLAIN.B1");
        auto result = tree.run("a/PICS", "Enter snap list");
        EXPECT_EQ(title(result, "list"), "A:\\PICS");
        EXPECT_EQ(items(result, "list", 6), then_drives({"..\\", "PLAIN.B1"}));
        EXPECT_EQ(text_at(result, "list", 0, 2), utf8(u8"Dotweave(MS-DOS版) Ver.2.00")) << "the menu stays";
        EXPECT_EQ(result.state("list", "bells"), "0");
        EXPECT_TRUE(result.state("list", "cursor").ends_with(" hidden")) << result.state("list", "cursor");
    }
}

// The name gives way at its front, so the question keeps its end: 77 bytes in all.
TEST(SelectorNames, ALongNameIsShortenedInTheLoadQuestionAndStillLoads) {
    const std::string base = "A_PICTURE_WITH_A_VERY_LONG_NAME_THAT_GOES_ON_AND_ON_AND_ON_0123456789";
    Tree tree;
    tree.picture("a/" + base);
    auto result = tree.run("a", "Enter Enter snap question Up Enter snap pause");
    const std::string question = "'..." + (base + ".B1").substr(base.size() + 3 - 55) + utf8(u8"'を読み込みますか?");
    ASSERT_EQ(cells(question), 77);
    EXPECT_EQ(cells_at(result, "question", 8, 2, 77), question);
    EXPECT_EQ(result.attribute_at("question", 8, 1), 101) << "the box's frame";
    EXPECT_EQ(result.attribute_at("question", 8, 79), 101);
    EXPECT_EQ(result.state("pause", "bells"), "0") << "every plane found";
    EXPECT_TRUE(fs::exists(tree.host("a/" + base + ".RDS")));
}

// ..\, 80 pictures and the drives: the list scrolls, so the marks take the title's last two cells.
TEST(SelectorNames, AShortenedTitleLeavesRoomForTheScrollMarks) {
    const std::string deep = "a/DIRECTORY_ONE/DIRECTORY_TWO/DIRECTORY_THREE/DIRECTORY_FOUR";
    const std::string full = "A:\\DIRECTORY_ONE\\DIRECTORY_TWO\\DIRECTORY_THREE\\DIRECTORY_FOUR";
    Tree tree;
    for (int k = 0; k < 80; ++k) tree.file(deep + "/P" + std::to_string(100 + k).substr(1) + ".B1");
    tree.picture(deep + "/FEW/FOO");
    auto result = tree.run(deep, "Enter snap top " + repeated("Down", 19) + "snap scrolled \"F\" Enter snap few");
    const std::string shortened = "..." + full.substr(full.size() - 51);
    for (const char* snap : {"top", "scrolled"}) {
        SCOPED_TRACE(snap);
        EXPECT_EQ(cells_at(result, snap, 2, 3, 54), shortened);
    }
    EXPECT_EQ(cells_at(result, "top", 2, 57, 2), "");
    EXPECT_EQ(cells_at(result, "scrolled", 2, 57, 2), utf8(u8"▲"));
    EXPECT_EQ(cells_at(result, "top", 22, 57, 2), utf8(u8"▼"));
    // A list that fits shows no marks, and the title keeps the window's whole width.
    const std::string few = full + "\\FEW";
    EXPECT_EQ(title(result, "few"), "..." + few.substr(few.size() - 53));
}

// The marks take the title's last two cells whenever the list scrolls, blank at its top: a
// title that would reach them gives way at its front, however little it passes 54 bytes.
TEST(SelectorNames, ATitleThatWouldMeetTheScrollMarksIsShortened) {
    struct Case {
        const char* what;
        std::string name;  // the directory below A:\, so the title is 3 bytes longer
        int pictures;
        std::string shown;
    };
    const std::string d47(47, 'D');
    const Case cases[] = {
        {"54 bytes", d47 + "XEND", 80, "A:\\" + d47 + "XEND"},
        {"55 bytes", d47 + "DXEND", 80, "..." + std::string(47, 'D') + "XEND"},
        {"56 bytes", d47 + "DDXEND", 80, "..." + std::string(47, 'D') + "XEND"},
        {"56 bytes, the last two a double-byte character", d47 + "DDDD" + utf8(u8"立"), 80,
         "..." + std::string(49, 'D') + utf8(u8"立")},
        {"56 bytes in a list that does not scroll", d47 + "DDXEND", 3, "A:\\" + d47 + "DDXEND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree;
        for (int k = 0; k < c.pictures; ++k)
            tree.file("a/" + c.name + "/P" + std::to_string(100 + k).substr(1) + ".B1");
        auto result = tree.run("a/" + c.name, "Enter snap top " + repeated("Down", 19) + "snap scrolled");
        EXPECT_EQ(title(result, "top"), c.shown);
        if (c.pictures < 76) continue;
        EXPECT_EQ(cells_at(result, "scrolled", 2, 3, 54), c.shown);
        EXPECT_EQ(cells_at(result, "scrolled", 2, 57, 2), utf8(u8"▲"));
    }
}

// Items keep a blank last cell; a long name keeps its start and its end ("\" or ".B1").
TEST(SelectorNames, ALongNameIsShortenedInItsMiddleAndLoadsUnderItsWholeName) {
    Tree tree;
    tree.directory("a/P/a_directory_with_a_long_name/INNER");
    tree.picture("a/P/stereogram_test1");
    tree.picture("a/P/stereogram_test2");
    tree.file("a/P/EXACTLY_014.B1");
    tree.file("a/P/EXACTLY_13.B1");
    // ..\ a_directory..\ EXACTLY_014.B1 EXACTLY_13.B1 stereogram_test1.B1 stereogram_test2.B1 [A:] [B:] [C:]
    auto result = tree.run("a/P", "Enter snap list " + repeated("Right", 5) +
                                      "Enter snap question Up Enter snap pause "
                                      "Space \"L\" Enter Right Enter snap inner");
    EXPECT_EQ(items(result, "list", 10), then_drives({"..\\", "a_dire~_name\\", "EXACTL~014.B1", "EXACTLY_13.B1",
                                                      "stereo~st1.B1", "stereo~st2.B1"}));
    for (int i = 0; i < 6; ++i) {
        const int row = first_item_row + i / 4, last_cell = first_item_column + (i % 4) * item_width + 13;
        EXPECT_EQ(cells_at(result, "list", row, last_cell, 1), "") << "item " << i << " ends in a blank";
    }
    EXPECT_EQ(cells_at(result, "question", 8, 22, 38), utf8(u8"'stereogram_test2.B1'を読み込みますか?"));
    EXPECT_EQ(result.state("pause", "bells"), "0");
    EXPECT_TRUE(fs::exists(tree.host("a/P/stereogram_test2.RDS")));
    EXPECT_EQ(title(result, "inner"), "A:\\P\\a_directory_with_a_long_name");
    EXPECT_EQ(items(result, "inner", 3), (std::vector<std::string>{"..\\", "INNER\\", "[A:]"}));
}

// Long names that share their start and their end would look the same: such items get a
// number after the "~", as DOS short names do, and still load under their whole names. No
// item is numbered into the text of another, shown whole or shortened.
TEST(SelectorNames, LongNamesThatWouldLookTheSameAreNumbered) {
    Tree tree;
    tree.picture("a/N/stereogram_alpha_st1");
    tree.picture("a/N/stereogram_beta_st1");
    tree.file("a/N/stereo~1t1.B1");
    tree.directory("a/N/a_directory_one_name/INNER");
    tree.directory("a/N/a_directory_two_name");
    // Six bytes of start would end inside the う.
    tree.file("a/N/" + utf8(u8"xあいう") + "_first_" + utf8(u8"日本.B1"));
    tree.file("a/N/" + utf8(u8"xあいう") + "_other_" + utf8(u8"日本.B1"));
    // ..\ a_directory_one_name\ a_directory_two_name\ stereogram_alpha_st1.B1 stereogram_beta_st1.B1
    // stereo~1t1.B1 xあいう_first_日本.B1 xあいう_other_日本.B1 [A:] [B:] [C:]
    auto result = tree.run("a/N", "Enter snap list " + repeated("Right", 4) +
                                      "Enter snap question Up Enter "
                                      "snap pause Space \"L\" Enter Right Enter snap inner");
    EXPECT_EQ(items(result, "list", 12),
              then_drives({"..\\", "a_dire~1name\\", "a_dire~2name\\", "stereo~2t1.B1", "stereo~3t1.B1",
                           "stereo~1t1.B1", utf8(u8"xあい~1本.B1"), utf8(u8"xあい~2本.B1")}));
    EXPECT_NE(text_at(result, "question", 8, 0).find(utf8(u8"'stereogram_beta_st1.B1'を読み込みますか?")),
              std::string::npos);
    EXPECT_EQ(result.state("pause", "bells"), "0");
    EXPECT_TRUE(fs::exists(tree.host("a/N/stereogram_beta_st1.RDS")));
    EXPECT_EQ(title(result, "inner"), "A:\\N\\a_directory_one_name");
}

// Host names are mostly lower case; the key and the item's initial are both folded.
TEST(SelectorNames, LetterJumpsReachLowerCaseNames) {
    Tree tree;
    tree.file("a/L/alpha.B1");
    tree.directory("a/L/mid");
    tree.file("a/L/Zeta.B1");
    tree.file("a/L/zulu.B1");
    struct Case {
        const char* keys;
        int visible;
    };
    // ..\ alpha.B1 mid\ Zeta.B1 zulu.B1 [A:] [B:] [C:]
    const Case cases[] = {{"\"z\"", 3}, {"\"Z\" \"Z\"", 4}, {"\"m\"", 2}, {"\"A\"", 1}, {"\"z\" \"z\" \"z\"", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        auto result = tree.run("a/L", std::string("Enter ") + c.keys + " snap jumped");
        EXPECT_EQ(cursor(result, "jumped"), c.visible);
    }
}

// As for a drive that is not ready, the same list comes back (and no message for a directory).
TEST(SelectorNames, ADirectoryThatCannotBeEnteredListsTheSameDirectoryAgain) {
    if (!can_run_unprivileged()) GTEST_SKIP() << "no unprivileged user to run the program as";
    for (const mode_t mode : {0000, 0644}) {
        SCOPED_TRACE(mode);
        Tree tree;
        tree.file("a/P/LOCKED/INNER.B1");
        tree.file("a/P/FOO.B1");
        ::chmod(tree.root.c_str(), 0755);
        ::chmod(tree.host("a/P/LOCKED").c_str(), mode);
        ProgramRun run = tree.program("a/P", "Enter Right Right Enter snap again Esc snap menu");
        run.unprivileged = true;
        auto result = run_program(run);
        ::chmod(tree.host("a/P/LOCKED").c_str(), 0755);
        EXPECT_EQ(title(result, "again"), "A:\\P");
        EXPECT_EQ(items(result, "again", 7), then_drives({"..\\", "FOO.B1", "LOCKED\\"}));
        EXPECT_EQ(cursor(result, "again"), 0);
        EXPECT_EQ(result.state("again", "bells"), "0");
        EXPECT_EQ(main_menu_differences(result, "menu", 0), "");
    }
}

}  // namespace
