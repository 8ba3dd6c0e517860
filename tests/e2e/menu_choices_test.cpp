/*
 * Plays scripted keys into the real program and checks what it shows and writes once a stereogram
 * has been made. Each script opens with the same making steps, so every case starts from the menu
 * over a finished stereogram, and `snap` words in the script name the moments that the checks
 * later look up. The files are then read from the run's working directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "main_menu_screen.h"
#include "program_run.h"

namespace {

namespace fs = std::filesystem;

// "-n" takes the screen as the picture, so a stereogram can be made at once; the key after
// the making ends the pause, and the menu comes back on "M/".
constexpr const char* make_first = "Down Enter snap made Space snap menu ";
constexpr const char* plane_names[] = {"OUT.B1", "OUT.R1", "OUT.G1", "OUT.E1"};

// Counts planes that are there at full length, so a missing or short file lowers the count instead
// of stopping the test. The existence check comes first because `file_size` throws on a missing
// path.
int saved_planes(const std::string& directory) {
    int n = 0;
    for (const char* name : plane_names) {
        const fs::path path = fs::path(directory) / name;
        if (fs::exists(path) && fs::file_size(path) == 32000) ++n;
    }
    return n;
}

TEST(MenuChoices, TheStereogramStaysInFullBrightnessUntilAKeyThenSavingWritesItsPlanes) {
    // Down goes from "M/" to "S/". The question opens on no, so Up must come before the Enter that
    // agrees.
    auto result =
        run_keys(std::string(make_first) + "Down Enter snap name \"OUT\" Enter snap ask Up Enter snap saved", {"-n"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.state("made", "palette"), "normal");
    EXPECT_EQ(result.state("made", "visual_page"), "1");
    EXPECT_EQ(no_window_differences(result, "made"), "") << "no window over the stereogram";
    EXPECT_EQ(main_menu_differences(result, "menu", 1), "");
    // The page stays the same under the menu; the palette is what tells the menu from the pause.
    EXPECT_EQ(result.state("menu", "palette"), "dimmed");
    EXPECT_EQ(result.state("menu", "visual_page"), "1");

    EXPECT_EQ(text_at(result, "name", 4, 3), utf8(u8"セーブファイル名"));
    EXPECT_EQ(box_differences(result, "name", 4, 6, 2, 43, 165), "");
    const std::string question = utf8(u8"OUTをセーブします,よろしいですか?");
    // The text is centred by cells, a double-byte character taking two: 33 cells here give 47 / 2
    // + 1 = column 24.
    EXPECT_EQ(text_at(result, "ask", 8, (80 - cells(question)) / 2 + 1), question);

    EXPECT_EQ(saved_planes(result.working_directory), 4);
    EXPECT_TRUE(fs::exists(fs::path(result.working_directory) / "@DEFAULT.RDS"))
        << "making writes the conditions in use to the settings file";
    EXPECT_EQ(result.state("saved", "visual_page"), "1");
    EXPECT_EQ(result.state("saved", "palette"), "normal");
}

struct UnsavedCase {
    const char* name;
    const char* keys;  // after choosing "S/"
};

TEST(MenuChoices, NoNameOrNoToTheQuestionSavesNothing) {
    const UnsavedCase cases[] = {
        {"empty name", "Enter snap after"},
        {"esc in the entry", "Esc snap after"},
        {"esc after typing", "\"OUT\" Esc snap after"},
        {"no to the question", "\"OUT\" Enter Enter snap after"},
        {"esc in the question", "\"OUT\" Enter Esc snap after"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = run_keys(std::string(make_first) + "Down Enter " + c.keys, {"-n"});
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(saved_planes(result.working_directory), 0);
        EXPECT_EQ(result.state("after", "visual_page"), "1") << "the pause shows the stereogram";
        EXPECT_EQ(no_window_differences(result, "after"), "");
    }
}

// DOS names are case-blind: "out.b1" is the set that "OUT" would replace.
TEST(MenuChoices, SavingOverAnExistingSetAsksAgain) {
    for (bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "yes" : "no");
        const std::string directory = make_temp_dir();
        // One plane of the four, in lower case, is enough to bring up the second question, and its
        // three bytes can't be taken for a new plane.
        write_file(directory + "/out.b1", "old");
        const std::string answer = overwrite ? "Up Enter" : "Enter";
        // The first Up Enter agrees to the save itself; `answer` goes to the overwrite question,
        // which also opens on no.
        auto result = run_keys(
            std::string(make_first) + "Down Enter \"OUT\" Enter Up Enter snap exists " + answer + " snap after", {"-n"},
            directory);
        EXPECT_EQ(result.exit_code, 0);
        const std::string question = utf8(u8"OUTは既に存在します,上書しますか?");
        EXPECT_EQ(text_at(result, "exists", 8, (80 - cells(question)) / 2 + 1), question);
        EXPECT_FALSE(result.snapshot("after").empty());
        if (overwrite) {
            EXPECT_EQ(read_file(directory + "/out.b1").size(), 32000u);
        } else {
            EXPECT_EQ(read_file(directory + "/out.b1"), "old");
            // No must hold back the planes that weren't there before too.
            EXPECT_FALSE(fs::exists(fs::path(directory) / "OUT.R1"));
        }
    }
}

TEST(MenuChoices, MakingAgainAsksFirstAndNoKeepsTheStereogramShown) {
    // The menu comes back on "M/", so Enter alone chooses it again, and the next Enter takes the
    // no that the question opens on.
    auto result = run_keys(std::string(make_first) + "Enter snap again Enter snap kept Space snap menu2", {"-n"});
    const std::string question = utf8(u8"RDSを再作成しますか?");
    EXPECT_EQ(text_at(result, "again", 8, (80 - cells(question)) / 2 + 1), question);
    EXPECT_EQ(result.state("kept", "visual_page"), "1");
    EXPECT_EQ(result.state("kept", "palette"), "normal");
    EXPECT_EQ(no_window_differences(result, "kept"), "");
    EXPECT_EQ(main_menu_differences(result, "menu2", 1), "");
}

}  // namespace
