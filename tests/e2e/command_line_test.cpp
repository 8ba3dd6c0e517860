/*
 * Runs the whole program with different arguments and checks its exit code, standard error and
 * snapshots. A refused option must end the run with the usage text before any key is handled,
 * while an accepted one must lead to an untouched main menu. The second test compares a run with
 * "-n" and one without it over the same picture on the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main_menu_screen.h"
#include "picture/png_file.h"
#include "program_run.h"

namespace {

struct ArgumentCase {
    std::vector<std::string> arguments;
    bool usage;
};

std::string usage_text() {
    return "\x1b[36m\nDotweave  Ver.2.01  A random-dot stereogram maker\n\n\x1b[0m" + utf8(u8"書式 : DOTWEAVE\n\n") +
           utf8(u8"機能 : 元絵ファイルからランダムドット・ステレオグラム(RDS)を作成します\n");
}

// Brackets keep the arguments apart in a failure message, so {"-n", "-x"} reads [-n][-x].
std::string shown(const std::vector<std::string>& arguments) {
    std::string s;
    for (auto& a : arguments) s += "[" + a + "]";
    return s.empty() ? "(none)" : s;
}

// Only the first argument counts, and only lower-case "n" letters after a dash are allowed.
TEST(CommandLine, AnyLetterButNPrintsTheUsageTextAndEndsWith12BeforeTheScreen) {
    const ArgumentCase cases[] = {
        {{"-x"}, true}, {{"-N"}, true},  {{"-nx"}, true},  {{"-n", "-x"}, false}, {{}, false},
        {{"-"}, false}, {{"-n"}, false}, {{"-nn"}, false}, {{"n"}, false},        {{"abc", "-x"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.arguments));
        auto result = run_keys("snap menu", c.arguments);
        if (c.usage) {
            EXPECT_EQ(result.exit_code, 12);
            EXPECT_EQ(result.standard_error, usage_text());
            // The script's snapshot never happens when the program ends on its arguments, so there
            // is no state to read.
            EXPECT_EQ(result.snapshot("menu"), "") << "the screen must not be touched";
        } else {
            EXPECT_EQ(result.exit_code, 0);
            EXPECT_EQ(result.standard_error, "");
            EXPECT_EQ(main_menu_differences(result, "menu", 0), "");
        }
    }
}

// The picture a previous program left on page 0 (blue everywhere) is the source picture
// with "-n"; without it the screen is cleared.
TEST(CommandLine, WithNThePictureOnTheScreenIsLeftAsItIs) {
    const std::string directory = make_temp_dir();
    // One bit for each of 640 * 400 dots makes 32000 bytes, all set. Only the blue plane is
    // written, so the picture is pure blue.
    write_file(directory + "/LEFT.B1", std::string(32000, '\xFF'));
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "-n" : "no option");
        ProgramRun run;
        run.keys = "Esc Enter snap shown";
        if (keep) run.arguments = {"-n"};
        run.environment = {{"DOTWEAVE_SCREEN", directory + "/LEFT"}};
        auto result = run_program(run);
        EXPECT_EQ(result.exit_code, 0);
        RgbImage image;
        std::string error;
        // The pixel below is read from this image, so the test can't go on without it, nor with
        // another width, as the index counts rows of 640.
        ASSERT_TRUE(read_png(result.snap_directory + "/shown.png", image, error)) << error;
        ASSERT_EQ(image.width, 640);
        EXPECT_EQ(image.pixels[300 * 640 + 320], keep ? 0x0000FFu : 0x000000u);
        EXPECT_EQ(result.state("shown", "palette"), keep ? "normal" : "dimmed") << "only a picture makes a pause";
    }
}

}  // namespace
