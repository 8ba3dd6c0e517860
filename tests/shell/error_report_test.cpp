/*
 * Drives report_error through its message box and checks the text, its place and colours, the
 * bell, the palette and whether the program goes on. Tests set error_subject and error_drive,
 * queue keys with watch_keys, call report_error and read seen_screens, which holds the screen at
 * each wait for a key. Codes 2, 4 and 6 to 9 return to the caller; the other codes tried here end
 * the process, so they run in EXPECT_EXIT children that answer through exit code and standard
 * error.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "fresh_machine.h"
#include "platform/display/display.h"
#include "platform/dos/dos.h"
#include "platform/graphics/exit_program.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/graphics/palettes.h"
#include "platform/machine.h"
#include "screen_cells.h"
#include "screen_watch.h"
#include "shell/main_program.h"
#include "textui/error_report.h"

namespace {

using namespace test_keys;

class ErrorReport : public FreshMachine {
protected:
    // Subject and drive outlive a single report, so values left by an earlier test would turn up
    // in the messages of a later one.
    void SetUp() override {
        FreshMachine::SetUp();
        reset_program_state();
        error_subject().clear();
        error_drive() = 0;
    }
};

struct ReturningCase {
    ErrorCode code;
    const char* subject;
    // 2 comes out as "B:" in the message of code 9; the other cases leave it 0, as their messages
    // name no drive.
    int16_t drive;
    const char* message;
    int left_column;
};

// The box is centred: its left frame at (80 - length) / 2, its right frame length + 1 further.
const ReturningCase returning_cases[] = {
    {2, "A:\\PIC\\FOO.R1", 0, " A:\\PIC\\FOO.R1がみつかりません ", 24},
    {4, "階層設定情報ファイル", 0, " 階層設定情報ファイルをセーブできません ", 20},
    {6, "", 0, " ファイル名に誤りがあります ", 26},
    {7, "", 0, " RDSがありません,先に作成してください ", 21},
    {8, "", 0, " 元絵がありません,元絵を読み込んでください ", 18},
    {9, "", 2, " ドライブ B: の準備ができていません ", 22},
};

TEST_F(ErrorReport, ShowsTheFilledInMessageInARedBoxOverTheDimmedPicture) {
    for (const auto& c : returning_cases) {
        SCOPED_TRACE(c.message);
        // Run again for each case, because the checks count screens and bells from zero and
        // compare the text with an untouched TextState.
        SetUp();
        error_subject() = c.subject;
        error_drive() = c.drive;
        set_normal_palette();
        watch_keys({enter});

        report_error(c.code);

        ASSERT_EQ(seen_screens().size(), 1u);
        const SeenScreen& shown = seen_screens()[0];
        // Bytes equal screen cells here, since a double-byte character takes two of each. The
        // message of code 6 has 13 such characters and two spaces, 28 bytes, so its frame stands
        // at columns 26 and 26 + 28 + 1 = 55.
        const int length = static_cast<int>(std::strlen(c.message));
        const int right = c.left_column + length + 1;
        EXPECT_EQ(error_message(c.code), c.message);
        EXPECT_EQ(shown_text(shown.text, 10, c.left_column + 1, 6), "エラー");
        EXPECT_EQ(shown_text(shown.text, 11, c.left_column + 1, length), c.message);
        for (int row = 10; row <= 12; ++row) {
            EXPECT_EQ(attribute_of(shown.text, row, c.left_column), 69) << "row " << row;
            EXPECT_EQ(attribute_of(shown.text, row, right), 69) << "row " << row;
            // The cells just outside both frames must stay plain, or a box drawn one column too
            // wide would pass.
            EXPECT_EQ(attribute_of(shown.text, row, c.left_column - 1), plain_attribute) << "row " << row;
            EXPECT_EQ(attribute_of(shown.text, row, right + 1), plain_attribute) << "row " << row;
        }
        // Only the frame is red; the message inside it keeps the plain attribute.
        EXPECT_EQ(attribute_of(shown.text, 11, c.left_column + 1), plain_attribute);
        EXPECT_EQ(shown.bells, 1);
        // The dimmed palette belongs to the time of the wait; by the return the normal one is
        // back.
        EXPECT_EQ(shown.palette, dimmed_palette);
        EXPECT_EQ(machine().graphics.palette, normal_palette);
        EXPECT_EQ(machine().text.codes, TextState{}.codes) << "the box must leave the screen as it was";
    }
}

TEST_F(ErrorReport, TheBoxWaitsForEnterOrEscAndRingsOnlyOnce) {
    for (uint16_t closing : {enter, esc}) {
        SetUp();
        watch_keys({space, down, 'y', 'A', closing});
        report_error(6);
        // One screen per key: the four keys that do not close the box each lead to another wait,
        // and the fifth ends it.
        ASSERT_EQ(seen_screens().size(), 5u);
        for (const SeenScreen& m : seen_screens()) {
            EXPECT_EQ(shown_text(m.text, 11, 27, 28), " ファイル名に誤りがあります ");
            EXPECT_EQ(m.bells, 1);
            EXPECT_EQ(m.palette, dimmed_palette);
        }
        EXPECT_EQ(machine().bells, 1);
    }
}

TEST_F(ErrorReport, ReportedOverTheDimmedMenuTheNormalPaletteComesBack) {
    // The palette found on entry is not what comes back: the box is opened over a dimmed screen
    // and still leaves the normal palette.
    set_dimmed_palette();
    feed_keys({esc});
    report_error(7);
    EXPECT_EQ(machine().graphics.palette, normal_palette);
    EXPECT_TRUE(normal_palette_on());
}

std::string repeated(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

struct SubjectCase {
    ErrorCode code;
    std::string subject;
    std::string message;
};

// "ア" is 83h 41h: its trail byte looks like "A", so a cut by byte count alone would
// leave a stray half character at the front.
TEST_F(ErrorReport, ALongSubjectLosesItsFrontOnACharacterBoundary) {
    const std::string a = "ア";
    // A message may take 77 bytes. Code 2 adds 18 bytes of its own, leaving 59 for the subject:
    // "A:\" with 56 X fits exactly, while with 57 it becomes "..." and the last 56 bytes. In the
    // first case those 56 bytes would be "\FOO.R1" and 49 bytes of "ア", which is 24 characters and
    // a half, so the half goes too and the message is 76 bytes long.
    const SubjectCase cases[] = {
        {2, "A:\\" + repeated(a, 40) + "\\FOO.R1", " ..." + repeated(a, 24) + "\\FOO.R1がみつかりません "},
        {4, "A:\\" + repeated(a, 40) + "\\FOO.B1", " ..." + repeated(a, 23) + "\\FOO.B1をセーブできません "},
        {2, "A:\\" + repeated("X", 56), " A:\\" + repeated("X", 56) + "がみつかりません "},
        {2, "A:\\" + repeated("X", 57), " ..." + repeated("X", 56) + "がみつかりません "},
        {4, repeated("Y", 58), " ..." + repeated("Y", 54) + "をセーブできません "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject);
        error_subject() = c.subject;
        const std::string message = error_message(c.code);
        EXPECT_EQ(message, c.message);
        EXPECT_LE(message.size(), 77u);
        EXPECT_EQ(error_subject(), c.subject) << "the subject itself is left alone";
    }
}

TEST_F(ErrorReport, ALongSubjectStillFitsTheScreen) {
    error_subject() = "A:\\" + repeated("DEEP\\", 30) + "PICTURE.R1";
    watch_keys({enter});
    report_error(2);
    ASSERT_EQ(seen_screens().size(), 1u);
    const std::string message = error_message(2);
    // The longest message with its two frame cells fills 79 columns: the left frame is at (80 -
    // 77) / 2 = 1 and the right one at 1 + 78 = 79, the last column of the screen.
    ASSERT_EQ(message.size(), 77u);
    EXPECT_EQ(attribute_of(seen_screens()[0].text, 11, 1), 69);
    EXPECT_EQ(attribute_of(seen_screens()[0].text, 11, 79), 69);
    EXPECT_EQ(shown_text(seen_screens()[0].text, 11, 2, 77), message);
    EXPECT_NE(message.find("PICTURE.R1がみつかりません "), std::string::npos);
}

// In the child: the message was on the screen when the user was asked, and the text display
// was back when the process ended.
thread_local std::string expected_message;

// Runs as the DOS exit hook inside the child and prints what the parent's pattern looks for. Two
// screens are expected because report_fatally queues two keys, 'x', which must not close the box,
// and Esc.
void report_exit(int code) {
    const bool shown = seen_screens().size() == 2 &&
                       shown_text(seen_screens()[0].text, 11, (80 - static_cast<int>(expected_message.size())) / 2 + 1,
                                  static_cast<int>(expected_message.size())) == expected_message;
    std::fprintf(stderr, "exit %d, message %s, graphics %s\n", code, shown ? "shown" : "missing",
                 machine().graphics.mode_set ? "on" : "off");
}

void report_fatally(ErrorCode code) {
    // Graphics go on first, so that "graphics off" in the exit line proves the way out switched
    // them off.
    gk_set_video_mode(85);
    expected_message = error_message(code);
    watch_keys({'x', esc});
    set_dos_exit_hook(report_exit);
    report_error(code);
    // Reached only if a fatal code returns; the child then does not exit by itself and EXPECT_EXIT
    // fails.
    std::fprintf(stderr, "report_error returned\n");
}

struct FatalCase {
    ErrorCode code;
    int exit_code;
    const char* message;
};

TEST_F(ErrorReport, FatalAndUnknownCodesEndTheProgramWithTheirCode) {
    const FatalCase cases[] = {
        {1, 1, " メモリが足りません "},
        {5, 5, " 表示モードを設定できません "},
        {3, 3, " 予想できないエラーが発生しました "},
        {0, 0, " 予想できないエラーが発生しました "},
        {10, 10, " 予想できないエラーが発生しました "},
        {11, 11, " 予想できないエラーが発生しました "},
        {300, 300 & 0xFF, " 予想できないエラーが発生しました "},
        {-1, 255, " 予想できないエラーが発生しました "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(error_message(c.code), c.message);
        // The hook sees the whole code, while the parent gets just its low eight bits: 300 prints
        // "exit 300" but arrives as 44, and -1 arrives as 255.
        const std::string pattern = "exit " + std::to_string(c.code) + ", message shown, graphics off";
        EXPECT_EXIT(report_fatally(c.code), ::testing::ExitedWithCode(c.exit_code), pattern);
    }
}

// The key script runs out, or the window is closed, while the box waits for its key.
void switched_off_at(ErrorCode code) {
    gk_set_video_mode(85);
    install_display(nullptr);
    // Installed before the report, since the box's wait for a key is where the switch-off happens.
    set_switch_off_handler(exit_at_switch_off);
    report_error(code);
    std::fprintf(stderr, "report_error returned\n");
}

TEST_F(ErrorReport, SwitchedOffAtTheBoxTheProgramEndsWithTheCodeAcknowledgingItWould) {
    // Fatal codes end with their own number, as after Enter or Esc. Codes 2 and 9 would have
    // returned to the program, so switching off there counts as an ordinary end with 0.
    const std::pair<ErrorCode, int> cases[] = {{1, 1}, {5, 5}, {3, 3}, {-1, 255}, {2, 0}, {9, 0}};
    for (const auto& [code, exit_code] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EXIT(switched_off_at(code), ::testing::ExitedWithCode(exit_code), "");
    }
}

}  // namespace
