// dotweave-convert(1) is written from the help, and the help must name what the parser takes.
#include <gtest/gtest.h>

#include "commands.h"
#include "conversions/picture_files.h"
#include "help_text.h"
#include "jobs/stereogram_reading.h"
#include "jobs/text_depth_job.h"
#include "manual_page.h"
#include "render/pattern.h"
#include "render/render_settings.h"

namespace {

// The result refers into line.commands, so the CommandLine must outlive it. A name with no match
// throws, and gtest reports that as a failure, so a misspelt command in a table cannot pass
// unnoticed.
const CommandEntry& command_named(const CommandLine& line, const std::string& name) {
    for (const CommandEntry& entry : line.commands) {
        if (entry.app->get_name() == name) return entry;
    }
    throw std::runtime_error("no command " + name);
}

// The help's own spelling of an option: "--name" standing alone, not a longer option's start.
bool names_option(const std::string& help, const std::string& option) {
    // The search goes on one character past a rejected match, so a longer option met first does
    // not hide the option standing alone further down.
    for (std::size_t at = help.find(option); at != std::string::npos; at = help.find(option, at + 1)) {
        char before = at ? help[at - 1] : ' ';
        char after = at + option.size() < help.size() ? help[at + option.size()] : ' ';
        // For "-o", the "-o" inside "--output" is rejected because a dash stands before it, while
        // "--scale=N" still names "--scale", since '=' ends a word. The casts matter because
        // std::isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(before)) && before != '-' &&
            !std::isalnum(static_cast<unsigned char>(after)) && after != '-') {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(ManualPage, EveryOptionTheParserTakesIsInItsCommandsHelpAndPage) {
    CommandLine line;
    prepare_command_line(line);
    add_all_commands(line);
    // The template is placeholders and no prose, so whatever is found in the page below was put
    // there from line.commands.
    ManualPage page = manual_page("@SYNOPSIS@\n@COMMANDS@\n@OPTIONS@\n", line.commands);
    ASSERT_EQ(page.error, "");
    for (const CommandEntry& command : line.commands) {
        SCOPED_TRACE(command.app->get_name());
        EXPECT_NE(page.text.find(".SS " + command.app->get_name() + "\n"), std::string::npos);
        for (const CLI::Option* option : command.app->get_options()) {
            for (const std::string& name : option->get_lnames()) {
                // An option may be described in its command's own help or in the text shared
                // between commands; either place will do.
                EXPECT_TRUE(names_option(command.help + shared_options_text(), "--" + name)) << "--" << name;
                std::string roff = "\\-\\-";
                // Roff needs each hyphen of a name escaped, so "no-marks" is looked for as
                // \-\-no\-marks.
                for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
                EXPECT_NE(page.text.find(roff), std::string::npos) << "--" << name;
            }
            for (const std::string& name : option->get_snames()) {
                EXPECT_TRUE(names_option(command.help + shared_options_text(), "-" + name)) << "-" << name;
            }
        }
        EXPECT_NE(command.help.find("      Examples:\n        dotweave-convert "), std::string::npos);
    }
}

// Each command says how large a picture it takes, as the program has it.
TEST(ManualPage, EachCommandStatesItsOwnLimits) {
    CommandLine line;
    prepare_command_line(line);
    add_all_commands(line);
    const std::pair<const char*, int> limits[] = {
        {"planes", max_png_side},        {"stereogram", max_png_side}, {"png", max_scale},
        {"render", render_max_side},     {"render", pattern_max_side}, {"render", render_max_oversample},
        {"reveal", max_stereogram_side}, {"depth", max_depth_side},
    };
    for (const auto& [name, limit] : limits) {
        // std::to_string gives bare digits, so the help has to write a limit without separators
        // between thousands.
        EXPECT_NE(command_named(line, name).help.find(std::to_string(limit)), std::string::npos)
            << name << " " << limit;
    }
}

TEST(ManualPage, HelpBecomesRoffAndLinesOfNoKnownKindAreRefused) {
    struct Case {
        const char* help;
        const char* wanted;  // in the page; "" when the help is refused
    };
    // Indentation decides the kind of a line: two blanks for usage, six for a paragraph, eight for
    // an option or an example. Five blanks fit none of these, and text without a usage line is
    // refused too. A line starting with a dot gets \& in front, or roff would take it for a
    // request. The bytes C3 A9 are UTF-8 for U+00E9, hence \[u00E9].
    const Case cases[] = {
        {"  try IN -o OUT\n      .dotted, 16-bit -o OUT \\ x\n", "\\&.dotted, 16-bit \\fB\\-o\\fR \\fIOUT\\fR \\e x\n"},
        {"  try IN\n        --guides[=inside]  marks\n", ".TP\n\\fB\\-\\-guides\\fR[=\\fIinside\\fR]\nmarks\n"},
        {"  try IN\n      one\n\n      two\n", ".PP\none\n.PP\ntwo\n"},
        {"  try IN\n      Examples:\n        try a - b\n", ".PP\nExamples:\n.RS\n.nf\ntry a \\- b\n.fi\n.RE\n"},
        {"  try IN\n      caf\xc3\xa9\n", "caf\\[u00E9]\n"},
        {"  try IN\n     five blanks\n", ""},
        {"      no usage line\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help);
        CommandLine line;
        std::vector<std::string> operands;
        add_command(line, "try", operands, c.help);
        ManualPage page = manual_page("@COMMANDS@\n", line.commands);
        if (*c.wanted) {
            EXPECT_EQ(page.error, "");
            EXPECT_NE(page.text.find(c.wanted), std::string::npos) << page.text;
        } else {
            EXPECT_NE(page.error, "");
        }
    }
}
