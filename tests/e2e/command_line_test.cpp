#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/program_run.h"
#include "main_menu_screen.h"

namespace {

struct ArgumentCase {
    std::vector<std::string> arguments;
    bool usage;
};

std::string usage_text() {
    return "\x1b[36m\nDotweave  Ver.2.01  A random-dot stereogram maker\n\n\x1b[0m" + utf8(u8"書式 : DOTWEAVE\n\n") +
           utf8(u8"機能 : 元絵ファイルからランダムドット・ステレオグラム(RDS)を作成します\n");
}

std::string shown(const std::vector<std::string>& arguments) {
    std::string s;
    for (auto& a : arguments) s += "[" + a + "]";
    return s.empty() ? "(none)" : s;
}

// Only the first argument counts, and only lower-case "n" letters after a dash are allowed.
TEST(CommandLine, AnyLetterButNPrintsTheUsageTextAndEndsWith12BeforeTheScreen) {
    const ArgumentCase cases[] = {
        {{"-x"}, true},  {{"-N"}, true},  {{"-nx"}, true},        {{"-n", "-x"}, false}, {{}, false},
        {{"-"}, false},  {{"-n"}, false}, {{"-nn"}, false},       {{"n"}, false},        {{"abc", "-x"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.arguments));
        auto result = run_keys("snap menu", c.arguments);
        if (c.usage) {
            EXPECT_EQ(result.exit_code, 12);
            EXPECT_EQ(result.standard_error, usage_text());
            EXPECT_EQ(result.snapshot("menu"), "") << "the screen must not be touched";
        } else {
            EXPECT_EQ(result.exit_code, 0);
            EXPECT_EQ(result.standard_error, "");
            EXPECT_EQ(main_menu_differences(result, "menu", 0), "");
        }
    }
}

}  // namespace
