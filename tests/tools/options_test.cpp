// The companion's command line: what each form means, and what is refused as bad usage.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "parse_options.h"

namespace {

// Splits on white space alone and knows no quoting, so a case cannot hold an argument that is
// empty or contains a blank. An empty line gives an empty list, which is how the "no command" case
// is made.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Puts operands back into one string to compare with a case. The blank goes in front of every word
// but the first, because text is still empty only then.
std::string joined(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& w : list) text += (text.empty() ? "" : " ") + w;
    return text;
}

TEST(ConvertOptions, GoodCommandLines) {
    // The check covers what is particular to one row; error, command, operands and run are
    // compared in the same way for all rows.
    struct Case {
        const char* line;
        const char* command;
        const char* operands;
        std::function<bool(const Options&)> check;
    };
    // The rows cover the spellings of one option: a value as the next word, after '=', or joined
    // to a short option as in -oout and -j4. Options may also follow the operands. Without -j,
    // jobs stays 0. After "--" nothing is an option, so "-odd.png" is an operand and not -o with
    // the value "dd.png".
    const Case cases[] = {
        {"planes in.png OUT", "planes", "in.png OUT",
         [](const Options& o) { return o.reading == PngReading::automatic; }},
        {"planes --depth in.png OUT", "planes", "in.png OUT",
         [](const Options& o) { return o.reading == PngReading::depth; }},
        {"planes in.png OUT --indexed", "planes", "in.png OUT",
         [](const Options& o) { return o.reading == PngReading::indexed; }},
        {"png IN out.png --scale 3", "png", "IN out.png", [](const Options& o) { return o.scale == 3; }},
        {"png IN out.png --scale=16", "png", "IN out.png", [](const Options& o) { return o.scale == 16; }},
        {"stereogram A B.B1 c.png -o out", "stereogram", "A B.B1 c.png",
         [](const Options& o) { return o.output_directory == "out" && !o.png_output && o.jobs == 0; }},
        {"stereogram -oout -j4 A", "stereogram", "A",
         [](const Options& o) { return o.output_directory == "out" && o.jobs == 4; }},
        {"stereogram --output=out --jobs=2 --png --scale 2 A", "stereogram", "A",
         [](const Options& o) { return o.output_directory == "out" && o.jobs == 2 && o.png_output && o.scale == 2; }},
        {"stereogram --mono --no-marks --conditions X.RDS -o o A", "stereogram", "A",
         [](const Options& o) { return o.mono && o.no_marks && o.conditions_file == "X.RDS"; }},
        {"stereogram -o o -- -odd.png", "stereogram", "-odd.png", [](const Options&) { return true; }},
        // Other commands' names as values and operands.
        {"stereogram -o render planes", "stereogram", "planes",
         [](const Options& o) { return o.output_directory == "render"; }},
        {"stereogram -o o -- depth", "stereogram", "depth", [](const Options&) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedOptions parsed = parse_options(words(c.line));
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.command, c.command);
        EXPECT_EQ(joined(parsed.options.operands), c.operands);
        EXPECT_TRUE(c.check(parsed.options));
        EXPECT_TRUE(parsed.run);
    }
}

TEST(ConvertOptions, HelpVersionAndHowMuchIsSaid) {
    struct Case {
        // The check takes the whole ParsedOptions here, since help, version and verbosity lie
        // beside the options and not inside them.
        const char* line;
        std::function<bool(const ParsedOptions&)> check;
    };
    // -q works before the command as well as after it, and "-qj2" is -q and -j 2 in one word.
    // Giving -v and --verbose together is no contradiction, unlike -q with -v, which is among the
    // refused lines further down.
    const Case cases[] = {
        {"--help", [](const ParsedOptions& p) { return p.help && p.help_text.find("Commands:") != std::string::npos; }},
        {"stereogram -h",
         [](const ParsedOptions& p) {
             // rfind with position 0 can match only at the very start, so this asks whether the
             // text begins with the usage line. The second condition makes sure that the command's
             // own help is shown and not the general one with the usage of planes in it.
             return p.help && p.help_text.rfind("Usage: dotweave-convert stereogram [OPTIONS]", 0) == 0 &&
                    p.help_text.find("planes IN.png") == std::string::npos;
         }},
        {"png --help A", [](const ParsedOptions& p) { return p.help && p.command == "png"; }},
        {"help", [](const ParsedOptions& p) { return p.help && p.help_text.find("Commands:") != std::string::npos; }},
        {"help render",
         [](const ParsedOptions& p) {
             return p.help && p.help_text.rfind("Usage: dotweave-convert render DEPTH...", 0) == 0;
         }},
        {"version", [](const ParsedOptions& p) { return p.version; }},
        {"--version", [](const ParsedOptions& p) { return p.version; }},
        {"planes --version", [](const ParsedOptions& p) { return p.version; }},
        {"planes a.png B", [](const ParsedOptions& p) { return p.verbosity == Verbosity::normal; }},
        {"planes -q a.png B", [](const ParsedOptions& p) { return p.verbosity == Verbosity::quiet; }},
        {"-q planes a.png B", [](const ParsedOptions& p) { return p.verbosity == Verbosity::quiet; }},
        {"stereogram -qj2 -o o A", [](const ParsedOptions& p) { return p.verbosity == Verbosity::quiet; }},
        {"stereogram -v -o o A --verbose", [](const ParsedOptions& p) { return p.verbosity == Verbosity::verbose; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedOptions parsed = parse_options(words(c.line));
        // A request for help or the version is not an error, even where the command's operands are
        // missing, as in "stereogram -h".
        EXPECT_EQ(parsed.error, "");
        EXPECT_TRUE(c.check(parsed));
    }
}

TEST(ConvertOptions, BadUsageSaysWhatIsWrong) {
    struct Case {
        const char* line;
        // Only a part of the message, so that the wording around it can change without touching
        // the table.
        const char* error_part;
    };
    // The values 0 and 17 sit just outside the range 1 to 16 for --scale. A misspelling near a
    // known option gets a suggestion, as --sise does for --size. In "-zz" the message names the
    // single letter -z, and a missing value after -o is reported under the long name --output.
    // After "--" even the word planes is not accepted as a command.
    const Case cases[] = {
        {"", "no command"},
        {"convert a b", "unknown command 'convert'"},
        {"planes a.png", "planes takes"},
        {"planes a.png B C", "planes takes"},
        {"planes --depth --indexed a.png B", "cannot be given together"},
        {"png A", "png takes"},
        {"png A b.png --scale 0", "--scale must be a whole number from 1 to 16"},
        {"png A b.png --scale 17", "--scale must be"},
        {"png A b.png --scale two", "not 'two'"},
        {"png A b.png --scale", "needs a value"},
        {"png A b.png --depth", "does not belong to the command 'png'"},
        {"stereogram A", "-o DIR"},
        {"stereogram -o out", "at least one input"},
        {"stereogram -o out -j 0 A", "--jobs must be"},
        {"stereogram -o out --scale 2 A", "--scale needs --png"},
        {"stereogram -o out --colour A", "unknown option '--colour'"},
        {"render d.png -o o.png --sise 3x3", "unknown option '--sise'; did you mean '--size'?"},
        {"render d.png -o o.png --sed 3", "unknown option '--sed'; did you mean '--seed'?"},
        {"--verbos planes a.png B", "unknown option '--verbos'; did you mean '--verbose'?"},
        {"stereogram -o out -x A", "unknown option '-x'"},
        {"stereogram -o out --png=yes A", "takes no value"},
        {"-j 2 stereogram -o out A", "must come after the command"},
        {"planes --mono a.png B", "does not belong"},
        {"planes -o x a.png B", "option '-o' does not belong to the command 'planes'"},
        {"stereogram -o out -zz A", "unknown option '-z'"},
        {"stereogram --no-marks=no -o out A", "option '--no-marks' takes no value"},
        {"stereogram A -o", "option '--output' needs a value"},
        {"planes -q -v a.png B", "-q and -v cannot be given together"},
        {"-- planes a.png B", "unknown command 'planes'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedOptions parsed = parse_options(words(c.line));
        EXPECT_NE(parsed.error.find(c.error_part), std::string::npos) << parsed.error;
        // Bad usage has to leave run false as well as fill in the error; the good command lines
        // above expect the opposite of both.
        EXPECT_FALSE(parsed.run);
    }
}

}  // namespace
