/*
 * Checks the yes/no question, the message box and the text entry field by feeding them scripted
 * keys on the in-process machine. Most tests fill the screen with a pattern, copy it, run one
 * dialog and expect the copy back, so a dialog that fails to restore a cell shows. Where the open
 * box matters, watch_keys keeps a copy of the screen at every wait, and copy i shows the effect of
 * the keys before key i. The last test makes allocations fail and expects each dialog to give up
 * without reading a key.
 */
#include "textui/dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failing_allocation.h"
#include "fresh_machine.h"
#include "platform/graphics/palettes.h"
#include "platform/machine.h"
#include "platform/text/text_screen.h"
#include "screen_cells.h"
#include "screen_watch.h"

namespace {

using namespace test_keys;

// Joins key lists; the left one is taken by value, so the caller's list stays as it was.
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const char* const quit_question = "終了します,よろしいですか?";

using Confirm = FreshMachine;

// The answer starts on no, and Y, N and the arrows only move the choice: it takes Enter to give
// it, and ESC gives no even after Y.
TEST_F(Confirm, Answers) {
    struct Case {
        const char* name;
        std::vector<uint16_t> keys;
        int answer;
    };
    const Case cases[] = {
        {"Enter at once is no", {enter}, 0},
        {"Y then Enter", {key('Y'), enter}, 1},
        {"y then Enter", {key('y'), enter}, 1},
        {"up then Enter", {up, enter}, 1},
        {"up, down, Enter", {up, down, enter}, 0},
        {"ESC", {esc}, 0},
        {"Y then ESC", {key('Y'), esc}, 0},
        {"Y, N then Enter", {key('Y'), key('N'), enter}, 0},
        {"space does not answer", {space, key('Y'), space, enter}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Dimmed beforehand, so the normal palette found afterwards must be the work of confirm.
        set_dimmed_palette();
        fill_screen_with_pattern();
        const TextState before = machine().text;
        feed_keys(c.keys);
        EXPECT_EQ(confirm(quit_question), c.answer);
        // All keys taken means that confirm returned on the last one and not earlier, for instance
        // at Y.
        EXPECT_EQ(keys_taken(), static_cast<int>(c.keys.size()));
        EXPECT_TRUE(normal_palette_on());
        EXPECT_EQ(machine().graphics.palette, normal_palette);
        expect_same_screen(before);
    }
}

TEST_F(Confirm, BoxStartsOnNoOverADimmedPicture) {
    set_normal_palette();
    fill_screen_with_pattern();
    const TextState before = machine().text;
    watch_keys({key('Y'), enter});
    EXPECT_EQ(confirm(quit_question), 1);
    const auto& seen = seen_screens();
    ASSERT_GE(seen.size(), 2u);
    const TextState& open = seen[0].text;
    // Wait 0 comes before Y is handed over, so this is the box as it opens.
    EXPECT_EQ(seen[0].palette, dimmed_palette);
    // The 26-byte question sets the width: columns 27 to 54, rows 8 to 11.
    for (int r = 8; r <= 11; ++r) {
        // The frame stands at columns 27 and 54 with the 26 text cells 28 to 53 between them;
        // columns 26 and 55 must still hold the pattern.
        EXPECT_EQ(open.attributes[r * 80 + 27], 101) << r;
        EXPECT_EQ(open.attributes[r * 80 + 54], 101) << r;
        EXPECT_EQ(open.attributes[r * 80 + 26], before.attributes[r * 80 + 26]) << r;
        EXPECT_EQ(open.attributes[r * 80 + 55], before.attributes[r * 80 + 55]) << r;
    }
    EXPECT_EQ(open.attributes[12 * 80 + 40], before.attributes[12 * 80 + 40]);
    EXPECT_EQ(shown_text(open, 8, 28, 26), quit_question);
    // The answer takes 9 cells, so 17 blanks fill the row to the question's 26.
    EXPECT_EQ(shown_text(open, 9, 28, 26), "Y/ は  い" + std::string(17, ' '));
    EXPECT_EQ(shown_text(open, 10, 28, 26), "N/ いいえ" + std::string(17, ' '));
    EXPECT_EQ(open.attributes[9 * 80 + 28], plain_attribute);
    // 197 marks the chosen row: no, on row 10, at opening, and yes, on row 9, once Y has been
    // taken.
    EXPECT_EQ(open.attributes[10 * 80 + 28], 197);
    EXPECT_EQ(open.attributes[10 * 80 + 53], 197);
    EXPECT_EQ(seen[1].text.attributes[9 * 80 + 28], 197);
    expect_same_screen(before);
    EXPECT_EQ(machine().graphics.palette, normal_palette);
}

TEST_F(Confirm, LongQuestionIsCutToTheScreen) {
    // The question is 109 bytes long. With the frame at columns 1 and 79 there is room for 77, so
    // the quote and 76 of the X's show and the cut falls among single-byte characters.
    const std::string question = "'" + std::string(90, 'X') + "'を読み込みますか?";
    watch_keys({up, enter});
    EXPECT_EQ(confirm(question.c_str()), 1);
    const TextState& open = seen_screens().at(0).text;
    EXPECT_EQ(open.attributes[8 * 80 + 1], 101);
    EXPECT_EQ(open.attributes[8 * 80 + 79], 101);
    EXPECT_EQ(shown_text(open, 8, 2, 77), question.substr(0, 77));
}

using MessageBox = FreshMachine;

TEST_F(MessageBox, OnlyEnterOrEscEndsIt) {
    // Seven keys that must do nothing, not even ring, come before the one that ends the box. Y is
    // among them because it moves the choice in confirm.
    for (uint16_t last : {enter, esc}) {
        SCOPED_TRACE(last);
        set_dimmed_palette();
        fill_screen_with_pattern();
        const TextState before = machine().text;
        const std::vector<uint16_t> keys = {down, up, left, right, key('a'), key('Y'), space, last};
        feed_keys(keys);
        message_box("エラー", " メモリが足りません ", 10, 69);
        EXPECT_EQ(keys_taken(), static_cast<int>(keys.size()));
        // Unlike confirm, the message box leaves the palette as it found it.
        EXPECT_FALSE(normal_palette_on());
        EXPECT_EQ(machine().graphics.palette, dimmed_palette);
        EXPECT_EQ(machine().bells, 0);
        expect_same_screen(before);
    }
}

TEST_F(MessageBox, CentredBoxWithThePlainText) {
    fill_screen_with_pattern();
    const TextState before = machine().text;
    watch_keys({enter});
    message_box("エラー", " メモリが足りません ", 10, 69);
    const TextState& open = seen_screens().at(0).text;
    // 20 bytes of text: columns 30 to 51, rows 10 to 12.
    for (int c = 30; c <= 51; ++c) {
        EXPECT_EQ(open.attributes[10 * 80 + c], 69) << c;
        EXPECT_EQ(open.attributes[12 * 80 + c], 69) << c;
    }
    for (int r = 10; r <= 12; ++r) {
        EXPECT_EQ(open.attributes[r * 80 + 29], before.attributes[r * 80 + 29]) << r;
        EXPECT_EQ(open.attributes[r * 80 + 52], before.attributes[r * 80 + 52]) << r;
    }
    EXPECT_EQ(open.attributes[13 * 80 + 40], before.attributes[13 * 80 + 40]);
    EXPECT_EQ(shown_text(open, 10, 31, 6), "エラー");
    EXPECT_EQ(shown_text(open, 11, 31, 20), " メモリが足りません ");
    for (int c = 31; c <= 50; ++c) EXPECT_EQ(open.attributes[11 * 80 + c], plain_attribute) << c;
}

using EnterText = FreshMachine;

TEST_F(EnterText, TypedText) {
    struct Case {
        const char* name;
        std::vector<uint16_t> keys;
        std::string result;
        int bells;
    };
    // The field holds 40 characters, so y and z are refused with one bell each. A refused
    // double-byte character rings once for each of its two bytes.
    const std::string forty(40, 'x');
    const Case cases[] = {
        {"abc BS d", typed("abc") + std::vector<uint16_t>{backspace} + typed("d\r"), "abd", 0},
        {"blanks and symbols", typed(" A~ z!\r"), " A~ z!", 0},
        {"the 41st character rings", typed((forty + "yz\r").c_str()), forty, 2},
        {"BS on an empty field rings", std::vector<uint16_t>{backspace} + typed("q\r"), "q", 1},
        {"a double-byte character rings twice", typed("aあb\r"), "ab", 2},
        {"control codes ring", typed("a\x01\t\r"), "a", 2},
        {"ESC after typing", typed("abc\x1b"), "", 0},
        {"Enter at once", typed("\r"), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bells are compared as a total from zero, so what an earlier case rang must not carry
        // over.
        reset_machine();
        fill_screen_with_pattern();
        const TextState before = machine().text;
        feed_keys(c.keys);
        EXPECT_EQ(enter_text("セーブファイル名", 2, 4), c.result);
        EXPECT_EQ(keys_taken(), static_cast<int>(c.keys.size()));
        EXPECT_EQ(machine().bells, c.bells);
        EXPECT_FALSE(machine().text.cursor_shown);
        expect_same_screen(before);
    }
}

TEST_F(EnterText, FieldEchoesAndShowsTheCursor) {
    machine().text.cursor_shown = false;
    const std::string forty(40, 'x');
    // Keys 0 to 40 are the 41 characters, key 41 is the backspace and key 42 is Enter. Copy 41
    // thus shows the full field, copy 42 the field after the erase, and 43 copies are needed.
    watch_keys(typed((forty + "y").c_str()) + std::vector<uint16_t>{backspace, 13});
    EXPECT_EQ(enter_text("NAME", 2, 4), std::string(39, 'x'));
    const auto& seen = seen_screens();
    ASSERT_GE(seen.size(), 43u);
    const TextState& open = seen[0].text;
    EXPECT_TRUE(open.cursor_shown);
    // The box was asked for at column 2, row 4; its frame takes one cell on each side, so the
    // field starts at row 5, column 3.
    EXPECT_EQ(open.cursor_row, 5);
    EXPECT_EQ(open.cursor_column, 3);
    EXPECT_EQ(shown_text(open, 4, 2, 6), " NAME ");
    EXPECT_EQ(open.attributes[4 * 80 + 2], 165);
    EXPECT_EQ(open.attributes[6 * 80 + 43], 165);
    EXPECT_EQ(shown_text(open, 5, 3, 40), std::string(40, ' '));
    EXPECT_EQ(open.attributes[5 * 80 + 3], plain_attribute);
    // After 41 characters the field holds 40 and the frame is untouched.
    const TextState& full = seen[41].text;
    EXPECT_EQ(shown_text(full, 5, 3, 40), forty);
    // The field covers columns 3 to 42, so a 41st character written by mistake would land on the
    // frame here.
    EXPECT_EQ(full.codes[5 * 80 + 43], 0x20);
    EXPECT_EQ(full.attributes[5 * 80 + 43], 165);
    // Backspace frees the cell and leaves the cursor on it.
    const TextState& erased = seen[42].text;
    EXPECT_EQ(shown_text(erased, 5, 3, 40), std::string(39, 'x') + " ");
    // 39 characters from column 3 on fill up to column 41, which puts the cursor on 42.
    EXPECT_EQ(erased.cursor_column, 42);
    EXPECT_FALSE(machine().text.cursor_shown);
}

TEST_F(EnterText, KeysTypedAheadAreRead) {
    // These two are in the machine's queue before the field opens and must come out ahead of the
    // fed Enter.
    machine().keyboard.queue = {'o', 'k'};
    feed_keys(typed("\r"));
    EXPECT_EQ(enter_text("NAME", 2, 4), "ok");
}

using DialogWithoutMemory = FreshMachine;

TEST_F(DialogWithoutMemory, AnswersAtOnce) {
    fill_screen_with_pattern();
    const TextState before = machine().text;
    feed_keys({up, enter});
    set_dimmed_palette();
    // The count is set again before each dialog, since a failure happens once and then the counter
    // rests at 0.
    fail_nothrow_allocation(1);
    EXPECT_EQ(confirm(quit_question), 0);
    EXPECT_TRUE(normal_palette_on());
    // Here the first allocation succeeds and the second returns null, so the box has to give up
    // halfway and still leave the screen unchanged.
    fail_nothrow_allocation(2);
    message_box("エラー", " メモリが足りません ", 10, 69);
    fail_nothrow_allocation(1);
    machine().text.cursor_shown = false;
    EXPECT_EQ(enter_text("NAME", 2, 4), "");
    // Disarms the counter, so that no later allocation in this test program fails.
    fail_nothrow_allocation(0);
    // The up and Enter fed above are still untouched: no dialog waited for a key.
    EXPECT_EQ(keys_taken(), 0);
    EXPECT_FALSE(machine().text.cursor_shown);
    expect_same_screen(before);
}

}  // namespace
