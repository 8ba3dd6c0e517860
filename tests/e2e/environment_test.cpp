// What the environment gives the program before it starts: the drives, the picture on the
// screen, the key script, the snapshot directory, the working directory. A setting that
// cannot be used is named in one line on standard error and the run ends with 2.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "main_menu_screen.h"

namespace {

namespace fs = std::filesystem;

// Differs from the 12 of the usage text, so that the tests can tell the two refusals apart.
constexpr int environment_exit_code = 2;

// The first line feed must also be the last byte. Text without any line feed fails, because npos
// equals size() - 1 only for an empty string, and that is already ruled out by the prefix.
bool is_one_line(const std::string& text) {
    return text.rfind("dotweave: ", 0) == 0 && text.find('\n') == text.size() - 1;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Leaves out the last byte, which is the line feed that ends the message; a line feed anywhere
// earlier counts as a control code.
bool has_control_code_before_line_end(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // Where char is signed, bytes from 80h up are negative and would pass for control codes
        // without the cast.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

ProgramResult run_with(const std::string& keys, const std::map<std::string, std::string>& environment,
                       const std::string& working_directory = {}) {
    ProgramRun run;
    run.keys = keys;
    run.environment = environment;
    run.working_directory = working_directory;
    return run_program(run);
}

// Writes all four plane files of a picture, 32000 bytes each, and hands back the base name, which
// is what DOTWEAVE_SCREEN takes: the name without an extension.
std::string plane_set(const std::string& base) {
    for (const char* e : {".B1", ".R1", ".G1", ".E1"}) write_file(base + e, std::string(32000, '\x0f'));
    return base;
}

TEST(Environment, ADriveTableThatCannotBeReadIsNamedAndTheRunEndsWith2) {
    const std::string tree = make_temp_dir();
    struct Case {
        std::string table;
        std::string named;  // what the message quotes
    };
    // Only the entry at fault is quoted, "B" in the fourth case, although the message starts with
    // the whole table. The last case shows that drive letters are compared without regard to case.
    const Case cases[] = {
        {"garbage", "\"garbage\""},
        {"A:/dir", "\"A:/dir\""},
        {"A=", "\"A=\""},
        {"A=" + tree + ";B", "\"B\""},
        {"1=" + tree, "\"1=" + tree + "\""},
        {"A=" + tree + ";a=/", "drive A is given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        auto result = run_with("snap menu", {{"DOTWEAVE_DRIVES", c.table}}, tree);
        EXPECT_EQ(result.exit_code, environment_exit_code);
        EXPECT_TRUE(is_one_line(result.standard_error)) << result.standard_error;
        EXPECT_TRUE(contains(result.standard_error, "DOTWEAVE_DRIVES=" + c.table + ": ")) << result.standard_error;
        EXPECT_TRUE(contains(result.standard_error, c.named)) << result.standard_error;
        // An empty state means that the key script never got as far as its snapshot.
        EXPECT_EQ(result.snapshot("menu"), "") << "the program never started";
    }
    // Blank entries are nothing, and a letter may be lower case.
    for (const std::string& table : {"A=" + tree + ";", " a=" + tree + "; ;"}) {
        SCOPED_TRACE(table);
        // The run has to start in tree, the only directory on a drive here; anywhere else it would
        // be refused for its working directory, and the table would not be what is tested.
        auto result = run_with("snap menu", {{"DOTWEAVE_DRIVES", table}}, tree);
        EXPECT_EQ(result.exit_code, 0) << result.standard_error;
        EXPECT_EQ(main_menu_differences(result, "menu", 0), "");
    }
}

// Left as it was, the program would start in A:\ or in a parent, and "M" would write its
// conditions file where the user never looks.
TEST(Environment, AWorkingDirectoryWithoutADosNameIsNamedAndTheRunEndsWith2) {
    const std::string tree = make_temp_dir();
    struct Case {
        const char* what;
        std::string working;
        std::string drives;
        std::string message;
    };
    // The message quotes the one directory name at fault, not the whole path. Control codes and
    // bytes that are not UTF-8 are written out as \x and two hex digits, while the é, which is
    // valid UTF-8, stays as it is.
    const Case cases[] = {
        {"on none of the drives", tree + "/elsewhere", "A=" + tree + "/a", "is on none of the drives"},
        {"a name without a Shift-JIS spelling", tree + "/a/dir with \xc3\xa9", "A=" + tree + "/a",
         "\"dir with \xc3\xa9\" has no Shift-JIS spelling"},
        {"a name with a control code", tree + "/a/bell\a", "", "\"bell\\x07\" holds a control code"},
        {"a name with a tab", tree + "/a/tab\there", "", "\"tab\\x09here\" holds a control code"},
        // Shown raw, this would set the terminal's title.
        {"a name with an escape sequence", tree + "/a/\x1b]0;T\adir", "", "\"\\x1b]0;T\\x07dir\" holds a control code"},
        {"a name with a colon", tree + "/a/c:d", "", "\"c:d\" holds \":\""},
        {"a name with a backslash", tree + "/a/b\\s", "", "\"b\\s\" holds \"\\\""},
        {"a name that is not UTF-8", tree + "/a/n\xff", "", "\"n\\xff\" has no Shift-JIS spelling"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drive A's directory is made even when the case does not work inside it, so that the
        // working directory is the only thing left to complain about.
        fs::create_directories(tree + "/a");
        fs::create_directories(c.working);
        auto result = run_with("snap menu", {{"DOTWEAVE_DRIVES", c.drives}}, c.working);
        EXPECT_EQ(result.exit_code, environment_exit_code);
        EXPECT_TRUE(is_one_line(result.standard_error)) << result.standard_error;
        EXPECT_TRUE(contains(result.standard_error, "the working directory " + tree + "/")) << result.standard_error;
        EXPECT_TRUE(contains(result.standard_error, c.message)) << result.standard_error;
        EXPECT_FALSE(has_control_code_before_line_end(result.standard_error)) << result.standard_error;
        EXPECT_FALSE(fs::exists(tree + "/a/@DEFAULT.RDS"));
        EXPECT_EQ(result.snapshot("menu"), "");
    }
}

// A setting is quoted as it was given, but a terminal shown it raw would carry out its
// control codes (clear the screen, set the window's title).
TEST(Environment, ControlCodesInASettingAreShownEscaped) {
    const std::string directory = make_temp_dir();
    struct Case {
        const char* variable;
        std::string value;
        std::string shown;  // in the line
    };
    // The doubled backslashes stand for a real backslash in the output, so ESC has to arrive as
    // the four characters \x1b. The C1 case is written in two literals because the 2 after \x9b
    // would otherwise be taken as a further hex digit.
    const Case cases[] = {
        {"DOTWEAVE_DRIVES", "\x1b[2J", "DOTWEAVE_DRIVES=\\x1b[2J: "},
        {"DOTWEAVE_SCREEN", directory + "/\x1b]0;T\a", "DOTWEAVE_SCREEN=" + directory + "/\\x1b]0;T\\x07: "},
        {"DOTWEAVE_KEYS", directory + "/keys\x1b[2J", "key script " + directory + "/keys\\x1b[2J: cannot be read"},
        {"DOTWEAVE_DISPLAY", "x\x1b[2J\x7f", "DOTWEAVE_DISPLAY=x\\x1b[2J\\x7f is not a display"},
        // A C1 control in UTF-8, which some terminals carry out too, and a byte that is no UTF-8.
        {"DOTWEAVE_DISPLAY",
         "x\xc2\x9b"
         "2J\xff",
         "DOTWEAVE_DISPLAY=x\\xc2\\x9b2J\\xff is not a display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        auto result = run_with("snap menu", {{c.variable, c.value}}, directory);
        EXPECT_EQ(result.exit_code, environment_exit_code);
        EXPECT_TRUE(is_one_line(result.standard_error)) << result.standard_error;
        EXPECT_TRUE(contains(result.standard_error, c.shown)) << result.standard_error;
        // The final line feed is exempt, so this holds for a message that is_one_line accepts.
        EXPECT_FALSE(has_control_code_before_line_end(result.standard_error)) << result.standard_error;
    }
}

// None of the four planes can be read here, which is what makes the setting an error; a set with
// at least one readable plane is accepted, as the FIFO test below and the blue picture in the
// command line tests show.
TEST(Environment, AScreenPictureThatCannotBeReadIsNamedAndTheRunEndsWith2) {
    const std::string directory = make_temp_dir();
    // The name exists but is a directory, so looking only for its existence would not be enough.
    fs::create_directories(directory + "/DIR.B1");
    // Each plane is a FIFO that nobody writes to, and a plain open for reading would wait on it
    // forever.
    for (const char* e : {".B1", ".R1", ".G1", ".E1"}) ::mkfifo((directory + "/PIPES" + e).c_str(), 0644);
    for (const std::string& base : {directory + "/NONE", directory + "/DIR", directory + "/PIPES"}) {
        // The picture is checked even without "-n", when it would not be kept on the screen
        // anyway.
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(base + (keep ? " -n" : ""));
            ProgramRun run;
            run.keys = "snap menu";
            if (keep) run.arguments = {"-n"};
            run.environment = {{"DOTWEAVE_SCREEN", base}};
            // Bounds the run, so that a program stuck on a FIFO shows up as a failure and does not
            // stall the tests.
            run.hang_guard_seconds = 30;
            auto result = run_program(run);
            EXPECT_EQ(result.exit_code, environment_exit_code);
            EXPECT_TRUE(is_one_line(result.standard_error)) << result.standard_error;
            EXPECT_TRUE(contains(result.standard_error, "DOTWEAVE_SCREEN=" + base + ": ")) << result.standard_error;
            EXPECT_EQ(result.snapshot("menu"), "");
        }
    }
}

// Opening a FIFO waits for a writer; only regular files are read, as the picture loader does.
TEST(Environment, AFifoAmongTheScreenPlanesIsLeftBlackAndTheProgramStarts) {
    const std::string directory = make_temp_dir();
    const std::string base = plane_set(directory + "/SET");
    // The plane just written has to go first, since mkfifo fails on a name that exists.
    fs::remove(base + ".R1");
    ::mkfifo((base + ".R1").c_str(), 0644);
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "-n" : "no option");
        ProgramRun run;
        run.keys = "snap menu";
        if (keep) run.arguments = {"-n"};
        run.environment = {{"DOTWEAVE_SCREEN", base}};
        run.hang_guard_seconds = 30;
        auto result = run_program(run);
        EXPECT_EQ(result.exit_code, 0) << result.standard_error;
        EXPECT_EQ(main_menu_differences(result, "menu", 0), "");
    }
}

TEST(Environment, AKeyScriptTooLargeOrWithAHugeTokenIsRefusedBriefly) {
    const std::string directory = make_temp_dir();
    // 10 << 20 is 10 MB, below the limit of 16 MB, so these two files are read and refused for
    // their token. The 17 MB of "#" below go over the limit whatever they contain.
    write_file(directory + "/huge-token", "Enter " + std::string(10 << 20, 'x') + "\n");
    write_file(directory + "/huge-string", "Enter \"" + std::string(10 << 20, 'y') + "\n");
    write_file(directory + "/comments", std::string(17 << 20, '#'));
    struct Case {
        std::string script;
        std::string message;
    };
    // /dev/zero has no end and reports no useful size, so the limit has to hold while reading.
    // Quoted text is cut after 40 characters; in the string case the opening quote is one of them,
    // which leaves 39 of the y.
    const Case cases[] = {
        {"/dev/zero", "is larger than 16 MB"},
        {directory + "/comments", "is larger than 16 MB"},
        {directory + "/huge-token", "line 1: unknown token \"" + std::string(40, 'x') + "...\""},
        {directory + "/huge-string", "line 1: unterminated string \"" + std::string(39, 'y') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ProgramRun run;
        // The script is named by its path here and run.keys stays unset, so that the file is what
        // the program reads.
        run.environment = {{"DOTWEAVE_KEYS", c.script}};
        run.hang_guard_seconds = 60;
        auto result = run_program(run);
        EXPECT_EQ(result.exit_code, environment_exit_code);
        // Failure output is cut as well, or a message that did carry the token would print 10 MB.
        EXPECT_TRUE(is_one_line(result.standard_error)) << result.standard_error.substr(0, 200);
        EXPECT_LT(result.standard_error.size(), 200u);
        EXPECT_TRUE(contains(result.standard_error, "dotweave: key script " + c.script + ": " + c.message))
            << result.standard_error.substr(0, 200);
    }
}

// The run goes on as the user's session would, and its end says that something went wrong.
TEST(Environment, ASnapshotThatCannotBeWrittenMakesTheRunEndWith2) {
    const std::string directory = make_temp_dir();
    write_file(directory + "/plain-file", "x");
    // Longer than the 255 bytes that common file systems allow for a name, so the write fails
    // although the directory is fine.
    const std::string long_name(300, 'n');
    struct Case {
        const char* what;
        std::string snap_directory;  // "" for the run's own
        std::string keys;
        bool quits;  // the script ends with a confirmed quit
    };
    const Case cases[] = {
        {"a missing directory", directory + "/missing", "snap menu \"O\" Enter Esc \"Y\" Enter", false},
        {"a file for a directory", directory + "/plain-file", "snap menu \"O\" Enter Esc \"Y\" Enter", false},
        {"a name too long for the host", "", "snap " + long_name + " \"O\" Enter Esc \"Y\" Enter", false},
        {"then a confirmed quit", directory + "/missing", "snap menu \"O\" Enter Esc \"Y\" Enter Esc Up Enter", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, so that the @DEFAULT.RDS looked for at the end can't be
        // left over from the case before.
        const std::string working = make_temp_dir();
        ProgramRun run;
        run.keys = c.keys;
        run.working_directory = working;
        if (!c.snap_directory.empty()) run.environment = {{"DOTWEAVE_SNAP_DIR", c.snap_directory}};
        auto result = run_program(run);
        // The failed snapshot decides the exit code even in the case that ends with a confirmed
        // quit; the run must not report 0 there.
        EXPECT_EQ(result.exit_code, environment_exit_code);
        EXPECT_TRUE(contains(result.standard_error, "dotweave: cannot write snapshot ")) << result.standard_error;
        // The conditions file is written by keys that come after the snapshot in the script, so
        // its presence proves that the run went on.
        EXPECT_TRUE(fs::exists(working + "/@DEFAULT.RDS")) << "the keys after the snapshot still run";
    }
}

// Before the display or anything else is looked at.
TEST(Environment, TheUsageTextComesFirstWhateverTheEnvironmentHolds) {
    // Each setting would end the run with 2 by itself; together with "-x" the argument has to win.
    const std::map<std::string, std::string> settings[] = {
        {{"DOTWEAVE_DISPLAY", "bogus"}},
        {{"DOTWEAVE_KEYS", "/nonexistent/keys"}},
        {{"DOTWEAVE_DRIVES", "garbage"}},
        {{"DOTWEAVE_SCREEN", "/nonexistent/NONE"}},
    };
    for (const auto& environment : settings) {
        // Each map holds a single setting, so its first key names the case.
        SCOPED_TRACE(environment.begin()->first);
        ProgramRun run;
        run.arguments = {"-x"};
        run.environment = environment;
        auto result = run_program(run);
        EXPECT_EQ(result.exit_code, 12);
        EXPECT_TRUE(contains(result.standard_error, "DOTWEAVE")) << result.standard_error;
        // The check before is not enough, since a message about a setting also contains DOTWEAVE
        // in its variable's name. Such messages start with the lower-case "dotweave: ", which the
        // usage text does not contain.
        EXPECT_FALSE(contains(result.standard_error, "dotweave: ")) << result.standard_error;
    }
}

}  // namespace
