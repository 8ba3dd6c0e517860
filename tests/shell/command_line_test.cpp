/*
 * Checks what the single command-line argument decides. A dash followed by one or more "n"s and
 * nothing else sets keep_screen; a missing or empty argument, a lone dash or text without a
 * leading dash leaves it false; anything else after the dash prints the usage text and ends the
 * process with 12.
 */
#include <gtest/gtest.h>

#include "fresh_machine.h"
#include "shell/main_program.h"

namespace {

class CommandLine : public FreshMachine {
protected:
    void SetUp() override {
        FreshMachine::SetUp();
        reset_program_state();
    }
};

struct StartCase {
    const char* argument;
    bool keep_screen;
};

TEST_F(CommandLine, OnlyLowerCaseNLettersAfterADashKeepTheScreen) {
    const StartCase cases[] = {
        {nullptr, false}, {"", false},  {"-", false},   {"-n", true},
        {"-nn", true},    {"n", false}, {"x-n", false}, {"/n", false},
    };
    for (const auto& c : cases) {
        // Without this the true left by "-n" could pass for the result of a later case.
        reset_program_state();
        parse_command_line(c.argument);
        EXPECT_EQ(program_state().keep_screen, c.keep_screen) << (c.argument ? c.argument : "(none)");
    }
}

// The usage text reaches standard error in UTF-8, whatever the program holds it as.
const char* usage_pattern() {
    return reinterpret_cast<const char*>(u8"Dotweave  Ver\\.2\\.01  .*書式 : DOTWEAVE.*機能 : 元絵ファイルから");
}

TEST_F(CommandLine, AnyOtherLetterPrintsTheUsageTextAndEndsWith12) {
    for (const char* argument : {"-x", "-N", "-nx", "-n-", "-xn"}) {
        SCOPED_TRACE(argument);
        EXPECT_EXIT(parse_command_line(argument), ::testing::ExitedWithCode(12), usage_pattern());
    }
}

}  // namespace
