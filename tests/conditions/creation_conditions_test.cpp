/*
 * Drives the creation conditions screen with scripted keys and checks the texts, plates, settings
 * and saved file that result. A screen test gives watch_keys() a list of keys and usually a
 * callback, then calls edit_creation_conditions(). The callback runs while the editor waits for a
 * key and copies what the test needs from the screen and the settings, and the expectations are
 * checked after the editor has returned. Two tests need no screen and check the menu texts
 * straight from a DepthSettings.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "conditions/conditions_texts.h"
#include "conditions/creation_conditions.h"
#include "conditions/layer_order.h"
#include "fresh_machine.h"
#include "platform/graphics/graphics_kit.h"
#include "program_run.h"
#include "screen_cells.h"
#include "screen_watch.h"
#include "settings_samples.h"
#include "shell/main_program.h"
#include "textui/error_report.h"

namespace {

using test_keys::down;
using test_keys::enter;
using test_keys::esc;

constexpr int item_column = 3;
constexpr int first_item_row = 6;
constexpr uint8_t highlight = 197;

// The index counts rows on the screen, not items: 0 is row 6, whichever item has been scrolled
// there.
std::string item_row(int visible_index) { return shown_text(first_item_row + visible_index, item_column, 44); }
std::string title_row() { return shown_text(5, item_column, 44); }
// Finds the cursor by its attribute in the item column; a negative result means that no row has
// it.
int cursor_row() { return row_with_attribute(item_column, highlight); }
bool row_contains(int row, const std::string& text) { return shown_text(row, 0, 80).find(text) != std::string::npos; }

// Rows are read 44 cells wide and the items are shorter, so an expected text needs blanks at its
// end. A text longer than 44 bytes would be cut.
std::string padded(std::string text) {
    text.resize(44, ' ');
    return text;
}

// One dot, 15 lines below the plate's top, stands for the whole plate. It is read from the active
// page, so it has to be called while the screen is up.
int plate_colour(int level) { return gk_get_pixel(540, plate_top(level) + 15); }
std::vector<int> plate_colours() {
    std::vector<int> colours;
    for (int level = 0; level <= max_colour_index; ++level) colours.push_back(plate_colour(level));
    return colours;
}
std::vector<int> colours_of(const LayerOrder& order) { return {order.begin(), order.end()}; }

// The settings path goes through program_state(), from which the tests hand it to the editor.
// Nothing creates the file beforehand, so finding it means that a save took place.
class CreationConditions : public FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        directory = make_temp_dir();
        settings_path = directory + "/SETTINGS.RDS";
        program_state().settings_file_name = settings_path;
    }
    std::string directory;
    std::string settings_path;
};

TEST(ConditionsTexts, LevelItemsAreFortyThreeBytesKeyedByTheLastDigit) {
    struct Case {
        int level, palette;
        const char* text;
    };
    // The key is the level modulo 10, so levels 5 and 15 both begin with 5/. Numbers are padded to
    // two cells and colour names to four, which keeps the columns in line.
    const Case cases[] = {
        {0, 0, "0/ 階層レベル 0＝パレット 0(黒  )を変更する"},
        {5, 15, "5/ 階層レベル 5＝パレット15(暗白)を変更する"},
        {10, 7, "0/ 階層レベル10＝パレット 7(白  )を変更する"},
        {15, 9, "5/ 階層レベル15＝パレット 9(暗青)を変更する"},
    };
    for (const Case& c : cases) {
        DepthSettings s;
        s.layer_palette[c.level] = static_cast<int8_t>(c.palette);
        std::string text = level_item(s, c.level);
        EXPECT_EQ(text, c.text) << "level " << c.level;
        // Double-width characters count two bytes: 3 for the key, 10 for the level words, 2 for
        // the level, 10 up to the palette number, 2 for that, 6 for the name in brackets and 10
        // for the ending make 43.
        EXPECT_EQ(text.size(), 43u) << "level " << c.level;
    }
}

TEST(ConditionsTexts, TitleAndSwitchItemsFollowTheFlags) {
    struct Case {
        int16_t colour_dots, assist_marks;
        const char *title, *colour_item, *assist_item;
    };
    // The title names the mode in force, while each item names the change that choosing it would
    // bring. The last case shows that flags other than 1 count as on too.
    const Case cases[] = {
        {1, 1, "現在値 = 16階層/COLOR/･･", "M/ モノクロモードに変更する", "A/ アシストマークを表示しない"},
        {0, 1, "現在値 = 16階層/MONO/･･", "C/ カラーモードに変更する", "A/ アシストマークを表示しない"},
        {1, 0, "現在値 = 16階層/COLOR", "M/ モノクロモードに変更する", "A/ アシストマークを表示する"},
        {0, 0, "現在値 = 16階層/MONO", "C/ カラーモードに変更する", "A/ アシストマークを表示する"},
        {5, 12, "現在値 = 16階層/COLOR/･･", "M/ モノクロモードに変更する", "A/ アシストマークを表示しない"},
    };
    for (const Case& c : cases) {
        DepthSettings s;
        s.colour_dots = c.colour_dots;
        s.assist_marks = c.assist_marks;
        EXPECT_EQ(conditions_title(s), c.title) << c.colour_dots << ", " << c.assist_marks;
        EXPECT_EQ(colour_mode_item(s), c.colour_item) << c.colour_dots;
        EXPECT_EQ(assist_marks_item(s), c.assist_item) << c.assist_marks;
    }
    // In UTF-8 this character would take three bytes, so the check also shows that the texts are
    // in an encoding where bytes and screen cells agree.
    EXPECT_EQ(std::string("･").size(), 1u) << "the dots are half-width";
}

TEST_F(CreationConditions, DefaultsShowTheFirstSixteenItemsTheLevelNumbersAndTheCaption) {
    std::vector<std::string> rows;
    std::string title, bottom_mark, top_mark, caption, number_0, number_15;
    int cursor = -1;
    watch_keys({}, [&](int waited) {
        // waited is the number of keys already taken, so 0 is the opening screen before any key.
        if (waited != 0) return;
        for (int i = 0; i < 16; ++i) rows.push_back(item_row(i));
        title = title_row();
        // The list fills rows 6 to 21. The marks on the rows just outside it, 22 and 5, tell
        // whether more items lie below or above; the top one is blank while the list stands at its
        // start.
        bottom_mark = shown_text(22, 45, 2);
        top_mark = shown_text(5, 45, 2);
        caption = shown_text(23, 57, 12);
        // The level numbers run upwards: level 0 is on row 21 and level 15 on row 21 - 15 = 6.
        number_0 = shown_text(21, 53, 2);
        number_15 = shown_text(6, 53, 2);
        cursor = cursor_row();
    });
    edit_creation_conditions(program_state().settings_file_name);

    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows[0], padded("S/ 設定をセーブしてメインメニューに戻る"));
    EXPECT_EQ(rows[1], padded("R/ 作成条件を初期値に戻す"));
    EXPECT_EQ(rows[2], padded("M/ モノクロモードに変更する"));
    EXPECT_EQ(rows[3], padded("A/ アシストマークを表示しない"));
    EXPECT_EQ(rows[4], padded("0/ 階層レベル 0＝パレット 0(黒  )を変更する"));
    // Four fixed items come before the levels, so the sixteenth row holds level 15 - 4 = 11.
    EXPECT_EQ(rows[15], padded("1/ 階層レベル11＝パレット11(暗水)を変更する"));
    EXPECT_EQ(title, padded("現在値 = 16階層/COLOR/･･"));
    EXPECT_EQ(bottom_mark, "▼");
    EXPECT_EQ(top_mark, "  ");
    EXPECT_EQ(caption, "階層設定状況");
    EXPECT_EQ(number_0, " 0");
    EXPECT_EQ(number_15, "15");
    EXPECT_EQ(cursor, first_item_row);
    EXPECT_EQ(plate_colours(), colours_of(DepthSettings{}.layer_palette));
}

TEST_F(CreationConditions, SwitchItemChosenTwiceGivesBackTheFirstState) {
    struct Case {
        char first_key, second_key;
        int visible_index;
        const char *item_after_one, *title_after_one, *item_after_two, *title_after_two;
    };
    // The colour item changes its key with its text, so switching back takes C after M; the marks
    // item answers to A both ways.
    const Case cases[] = {
        {'M', 'C', 2, "C/ カラーモードに変更する", "現在値 = 16階層/MONO/･･", "M/ モノクロモードに変更する",
         "現在値 = 16階層/COLOR/･･"},
        {'A', 'A', 3, "A/ アシストマークを表示する", "現在値 = 16階層/COLOR", "A/ アシストマークを表示しない",
         "現在値 = 16階層/COLOR/･･"},
    };
    for (const Case& c : cases) {
        reset_depth_settings();
        std::string item[2], title[2];
        int cursor[2] = {-1, -1};
        watch_keys({key(c.first_key), enter, key(c.second_key), enter}, [&](int waited) {
            if (waited != 2 && waited != 4) return;
            // Waits 2 and 4 follow the two Enter keys, and this turns them into slots 0 and 1.
            int i = waited / 2 - 1;
            item[i] = item_row(c.visible_index);
            title[i] = title_row();
            cursor[i] = cursor_row();
        });
        edit_creation_conditions(program_state().settings_file_name);
        EXPECT_EQ(item[0], padded(c.item_after_one)) << c.first_key;
        EXPECT_EQ(title[0], padded(c.title_after_one)) << c.first_key;
        EXPECT_EQ(item[1], padded(c.item_after_two)) << c.first_key;
        EXPECT_EQ(title[1], padded(c.title_after_two)) << c.first_key;
        EXPECT_EQ(cursor[0], first_item_row) << c.first_key;
        EXPECT_EQ(cursor[1], first_item_row) << c.first_key;
    }
}

TEST_F(CreationConditions, FlagReadAsFiveCountsAsOnAndSwitchesOff) {
    struct Case {
        char key_char;
        int16_t DepthSettings::*flag;
        const char* item_before;
        int visible_index;
    };
    const Case cases[] = {
        {'M', &DepthSettings::colour_dots, "M/ モノクロモードに変更する", 2},
        {'A', &DepthSettings::assist_marks, "A/ アシストマークを表示しない", 3},
    };
    for (const Case& c : cases) {
        reset_depth_settings();
        depth_settings().*c.flag = 5;
        std::string before;
        int16_t after = -1;
        watch_keys({key(c.key_char), enter, esc, key('Y'), enter}, [&](int waited) {
            if (waited == 0) before = item_row(c.visible_index);
            // The switch has to give exactly 0. Flipping the lowest bit of 5 would leave 4, which
            // still counts as on.
            if (waited == 2) after = depth_settings().*c.flag;
        });
        edit_creation_conditions(program_state().settings_file_name);
        EXPECT_EQ(before, padded(c.item_before)) << c.key_char;
        EXPECT_EQ(after, 0) << c.key_char;
        EXPECT_EQ(depth_settings().*c.flag, 0) << c.key_char << " kept after saving";
    }
}

TEST_F(CreationConditions, CursorIsBackOnTheFirstItemAfterEveryChoice) {
    // M/, A/, level 3 (editor left with ESC), R/ answered no, then Enter leaves at once.
    const std::vector<uint16_t> keys{key('M'), enter,    key('A'), enter, key('3'), enter,
                                     esc,      key('R'), enter,    enter, enter};
    std::vector<int> cursors;
    bool marker_cleared = false, save_question = false;
    watch_keys(keys, [&](int waited) {
        // Wait 2 follows M/, wait 4 follows A/, wait 7 the ESC out of the level editor and wait 10
        // the refused reset. The last Enter then falls on the first item, S/, and brings up the
        // save question at wait 11.
        if (waited == 2 || waited == 4 || waited == 7 || waited == 10) cursors.push_back(cursor_row());
        if (waited == 7) {
            marker_cleared = true;
            // Two columns are sampled on every third line, and one dot other than 0 is enough to
            // fail.
            for (int y = 0; y < 400; y += 3) marker_cleared &= gk_get_pixel(606, y) == 0 && gk_get_pixel(614, y) == 0;
        }
        if (waited == 11) save_question = row_contains(8, "設定状況をセーブします,よろしいですか?");
    });
    edit_creation_conditions(program_state().settings_file_name);
    EXPECT_EQ(cursors, (std::vector<int>{6, 6, 6, 6}));
    EXPECT_TRUE(marker_cleared) << "the editor's marker is gone when the menu comes back";
    EXPECT_TRUE(save_question);
}

TEST_F(CreationConditions, DigitKeyAlternatesBetweenTheTwoLevelsItServes) {
    int cursors[4] = {};
    std::string items[4], top_mark;
    // No Enter follows the digits, so they only move the cursor and no editor opens.
    watch_keys({key('3'), key('3'), key('3')}, [&](int waited) {
        // Waits 1 to 3 each follow one digit key; the limits also keep the index inside the
        // arrays.
        if (waited < 1 || waited > 3) return;
        cursors[waited] = cursor_row();
        items[waited] = cursors[waited] >= 0 ? shown_text(cursors[waited], item_column, 44) : "";
        if (waited == 2) top_mark = shown_text(5, 45, 2);
    });
    edit_creation_conditions(program_state().settings_file_name);
    // Level 3 is item 4 + 3 = 7, on row 6 + 7 = 13. Level 13 is item 17, which fits on the bottom
    // row 21 only after the list has moved by two, and that leaves level 3 on row 11.
    EXPECT_EQ(cursors[1], 13);
    EXPECT_EQ(items[1].substr(0, 15), "3/ 階層レベル 3");
    EXPECT_EQ(cursors[2], 21) << "level 13 scrolled into the bottom row";
    EXPECT_EQ(items[2].substr(0, 15), "3/ 階層レベル13");
    EXPECT_EQ(top_mark, "▲");
    EXPECT_EQ(cursors[3], 11) << "level 3 again, in the scrolled list";
    EXPECT_EQ(items[3].substr(0, 15), "3/ 階層レベル 3");
}

TEST_F(CreationConditions, LevelItemOpensTheEditorAndThePlatesShowTheNewOrder) {
    std::string editor_title;
    std::vector<int> plates;
    std::string level_3_item;
    // 3 and Enter open the editor, the next Enter exchanges level 3 with level 4, and S with Enter
    // closes it, so wait 5 finds the menu again.
    watch_keys({key('3'), enter, enter, key('S'), enter}, [&](int waited) {
        if (waited == 2) editor_title = shown_text(10, 21, 21);
        if (waited == 5) {
            plates = plate_colours();
            level_3_item = item_row(7);
        }
    });
    edit_creation_conditions(program_state().settings_file_name);
    EXPECT_EQ(editor_title, "階層レベル3を変更する");
    LayerOrder moved = DepthSettings{}.layer_palette;
    std::swap(moved[3], moved[4]);
    EXPECT_EQ(plates, colours_of(moved));
    EXPECT_EQ(level_3_item, padded("3/ 階層レベル 3＝パレット 4(赤  )を変更する"));
}

TEST_F(CreationConditions, ResetAnsweredYesGivesTheDefaultsAndRedrawsThePlates) {
    const DepthSettings entry = reversed_mono_settings();
    depth_settings() = entry;
    std::vector<int> plates_before, plates_after;
    std::string level_0_item, title;
    bool defaults = false;
    watch_keys({key('R'), enter, key('Y'), enter}, [&](int waited) {
        if (waited == 0) plates_before = plate_colours();
        if (waited == 4) {
            // The plates have to be redrawn by now, with no further key, since this is the first
            // wait after the reset was confirmed.
            plates_after = plate_colours();
            level_0_item = item_row(4);
            title = title_row();
            defaults = same_settings(depth_settings(), DepthSettings{});
        }
    });
    edit_creation_conditions(program_state().settings_file_name);
    EXPECT_EQ(plates_before, colours_of(entry.layer_palette));
    EXPECT_EQ(plates_after, colours_of(DepthSettings{}.layer_palette)) << "black at the bottom";
    EXPECT_EQ(level_0_item, padded("0/ 階層レベル 0＝パレット 0(黒  )を変更する"));
    EXPECT_EQ(title, padded("現在値 = 16階層/COLOR/･･"));
    EXPECT_TRUE(defaults);
    // The keys end with the reset, with none for leaving or for the save question, and the entry
    // settings must still be back when the editor returns.
    EXPECT_TRUE(same_settings(depth_settings(), entry)) << "declining the save undoes the reset";
}

TEST_F(CreationConditions, ResetAnsweredNoChangesNothing) {
    const DepthSettings entry = reversed_mono_settings();
    depth_settings() = entry;
    std::vector<int> plates;
    bool unchanged = false;
    // The second Enter answers the question as it comes up, so no has to be the answer
    // preselected.
    watch_keys({key('R'), enter, enter}, [&](int waited) {
        if (waited == 3) {
            plates = plate_colours();
            unchanged = same_settings(depth_settings(), entry);
        }
    });
    edit_creation_conditions(program_state().settings_file_name);
    EXPECT_EQ(plates, colours_of(entry.layer_palette));
    EXPECT_TRUE(unchanged);
}

TEST_F(CreationConditions, DecliningTheSaveRestoresTheEntryConditions) {
    // A reset, a moved level and the colour switch; then the screen is left with ESC and the
    // question answered with Enter on N/ or with ESC.
    const std::vector<uint16_t> changes{key('R'), enter,    key('Y'), enter,    key('3'), enter,
                                        enter,    key('S'), enter,    key('M'), enter,    esc};
    for (bool answer_with_enter : {true, false}) {
        const DepthSettings entry = reversed_mono_settings();
        depth_settings() = entry;
        std::vector<uint16_t> keys = changes;
        // Otherwise the list ends with the ESC that leaves the screen and holds no key for the
        // question.
        if (answer_with_enter) keys.push_back(enter);
        bool changed = false;
        watch_keys(keys, [&](int waited) {
            // Eleven keys have been taken and the ESC is still to come, so this shows the changes
            // in force just before leaving; without it a screen that changed nothing would pass.
            if (waited == 11) changed = !same_settings(depth_settings(), entry);
        });
        edit_creation_conditions(program_state().settings_file_name);
        EXPECT_TRUE(changed) << answer_with_enter;
        EXPECT_TRUE(same_settings(depth_settings(), entry)) << answer_with_enter;
        EXPECT_FALSE(std::filesystem::exists(settings_path)) << "nothing is written";
    }
}

TEST_F(CreationConditions, AnsweringYesWritesTheSettingsFileInUse) {
    // No callback is needed, as only the file and the settings left behind are checked.
    watch_keys({key('3'), enter, enter, key('S'), enter, key('M'), enter, esc, key('Y'), enter}, nullptr);
    edit_creation_conditions(program_state().settings_file_name);
    // Sixteen lines give the palette index of levels 0 to 15, 4 before 3 being the exchange. The
    // two flags follow, the marks first, still 1, and then the colour dots, switched to 0; each
    // line ends with CR LF.
    EXPECT_EQ(read_file(settings_path),
              "0\r\n1\r\n2\r\n4\r\n3\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n1\r\n0\r\n");
    EXPECT_EQ(depth_settings().colour_dots, 0);
    EXPECT_EQ(depth_settings().layer_palette[3], 4);
}

TEST_F(CreationConditions, SettingsFileThatCannotBeWrittenIsReportedAndTheChangesStay) {
    // The directory in this path does not exist, so the file cannot be opened for writing.
    program_state().settings_file_name = directory + "/missing/SETTINGS.RDS";
    bool message_shown = false;
    watch_keys({key('M'), enter, esc, key('Y'), enter}, [&](int waited) {
        // All five keys are used up by now, so the message is seen at a wait of its own.
        if (waited == 5) message_shown = row_contains(11, " 階層設定情報ファイルをセーブできません ");
    });
    edit_creation_conditions(program_state().settings_file_name);
    EXPECT_TRUE(message_shown);
    // The error's subject can still be read after the editor has returned. Unlike a declined save,
    // a failed one must not bring the entry settings back, so the colour dots stay off.
    EXPECT_EQ(error_subject(), "階層設定情報ファイル");
    EXPECT_EQ(depth_settings().colour_dots, 0);
}

}  // namespace
