/*
 * Checks which texts read_settings accepts, how it refuses the others, and what write_settings
 * leaves on disk when it succeeds or fails. settings_text turns lines into file bytes and
 * settings_of builds the DepthSettings expected from them, so the two sides are made separately.
 * The settings in force are shared through depth_settings(); reads are preceded by
 * reversed_mono_settings(), which differs from the defaults, so a value that was not stored or a
 * change by a refused file shows. The results expected are 0 for success, 2 for a file that does
 * not open, 4 for a failed write, 10 for a file that is not 18 lines of text and 11 for a value
 * out of range.
 */
#include "files/depth_settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "classic/depth_settings.h"
#include "files_fixture.h"
#include "settings_samples.h"

namespace {

namespace fs = std::filesystem;

// 18 lines in the DOS convention, from the values as text.
std::string settings_text(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// Indices 0 to 15 are the palette, each level mapped to itself; index 16 is assist_marks and index
// 17 is colour_dots.
std::vector<std::string> default_lines() {
    std::vector<std::string> lines;
    for (int i = 0; i <= 15; ++i) lines.push_back(std::to_string(i));
    lines.push_back("1");
    lines.push_back("1");
    return lines;
}

// Changes a copy, so calls can be nested to alter several lines. The index counts from 0 and must
// lie within the list.
std::vector<std::string> with_line(std::vector<std::string> lines, int index, const std::string& text) {
    lines[index] = text;
    return lines;
}

// The palette needs an entry for each index up to max_colour_index, since the loop does not check
// its length.
DepthSettings settings_of(const std::vector<int>& palette, int assist_marks, int colour_dots) {
    DepthSettings s;
    for (int i = 0; i <= max_colour_index; ++i) s.layer_palette[i] = static_cast<int8_t>(palette[i]);
    s.assist_marks = static_cast<int16_t>(assist_marks);
    s.colour_dots = static_cast<int16_t>(colour_dots);
    return s;
}

std::string describe(const DepthSettings& s) {
    std::string text;
    for (int v : s.layer_palette) text += std::to_string(v) + " ";
    return text + "/ " + std::to_string(s.assist_marks) + " " + std::to_string(s.colour_dots);
}

using SettingsFile = FilesTest;

TEST_F(SettingsFile, ReadsWhatTheLinesSay) {
    std::vector<int> identity;
    for (int i = 0; i <= 15; ++i) identity.push_back(i);
    std::vector<int> seven_first = identity;
    seven_first[0] = 7;
    std::vector<int> zero_first = identity;
    zero_first[0] = 0;
    std::vector<int> three_first = identity;
    three_first[0] = 3;
    // A line is one value however long: 7, and the rest of its 101 characters passed over.
    std::vector<std::string> long_first{"7" + std::string(100, ' ')};
    // With the long line this makes 18 lines, so both flags are 3 as well. If the passed-over
    // blanks were taken for a line of their own, palette entry 1 would become 0 and the rest would
    // move down by one.
    for (int i = 0; i < 17; ++i) long_first.push_back("3");
    std::vector<int> long_palette(16, 3);
    long_palette[0] = 7;
    // 79 characters and the line end: the line end is a piece of its own, not a line.
    std::vector<std::string> full_piece = with_line(default_lines(), 15, "15" + std::string(77, ' '));
    // Several pieces' worth of a word, which is not a number either.
    std::vector<std::string> long_word = with_line(default_lines(), 0, std::string(300, 'x'));

    struct Case {
        const char* what;
        std::string text;
        DepthSettings expected;
    };
    // A value is the number at the start of its line after blanks or tabs; text after it is
    // ignored, and a line with no number there counts as 0. Flags may be more than 1, as the 5
    // shows. Cutting the default text of 60 bytes to 58 drops just the last CR LF. Strings that
    // contain a NUL are built with an explicit length, because a plain literal would end at the
    // NUL.
    const Case cases[] = {
        {"defaults", settings_text(default_lines()), settings_of(identity, 1, 1)},
        {"blanks before, a word after", settings_text(with_line(default_lines(), 0, "  7 word")),
         settings_of(seven_first, 1, 1)},
        {"a tab and a plus sign", settings_text(with_line(default_lines(), 0, "\t+3")), settings_of(three_first, 1, 1)},
        {"minus zero", settings_text(with_line(default_lines(), 0, "-0")), settings_of(zero_first, 1, 1)},
        {"empty line", settings_text(with_line(default_lines(), 0, "")), settings_of(zero_first, 1, 1)},
        {"no number at all", settings_text(with_line(default_lines(), 0, "x7")), settings_of(zero_first, 1, 1)},
        {"twenty lines", settings_text([] {
             auto l = default_lines();
             l.push_back("99");
             l.push_back("junk");
             return l;
         }()),
         settings_of(identity, 1, 1)},
        {"last line without a line end", settings_text(default_lines()).substr(0, 58), settings_of(identity, 1, 1)},
        {"plain line feeds", settings_text(default_lines(), "\n"), settings_of(identity, 1, 1)},
        {"flags of 5 and 0", settings_text(with_line(with_line(default_lines(), 16, "5"), 17, "0")),
         settings_of(identity, 5, 0)},
        {"one index for every level",
         settings_text(with_line(with_line(std::vector<std::string>(18, "0"), 16, "1"), 17, "1")),
         settings_of(std::vector<int>(16, 0), 1, 1)},
        {"a line longer than 79 characters", settings_text(long_first), settings_of(long_palette, 3, 3)},
        {"a line of exactly 79 characters", settings_text(full_piece), settings_of(identity, 1, 1)},
        {"a word of 300 characters", settings_text(long_word), settings_of(zero_first, 1, 1)},
        {"text in Shift-JIS after a number", settings_text(with_line(default_lines(), 0, "7 \x93\xF1")),
         settings_of(seven_first, 1, 1)},
        {"a lone carriage return", settings_text(with_line(default_lines(), 0, "7\r")), settings_of(seven_first, 1, 1)},
        {"a final Ctrl-Z", settings_text(default_lines()) + "\x1A", settings_of(identity, 1, 1)},
        {"Ctrl-Z and bytes no text holds after it", settings_text(default_lines()) + "\x1A\r\n\x1B[2J\x1A",
         settings_of(identity, 1, 1)},
        {"a Ctrl-Z right after the last value",
         settings_text(with_line(default_lines(), 17, std::string("1\x1A\0", 3))), settings_of(identity, 1, 1)},
        {"bytes no text holds after the last line", settings_text(default_lines()) + std::string("\0\f\x7F\x1B", 4),
         settings_of(identity, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(host("TEST.RDS"), c.text);
        depth_settings() = reversed_mono_settings();
        ASSERT_EQ(read_settings("TEST.RDS"), 0);
        EXPECT_TRUE(same_settings(depth_settings(), c.expected)) << describe(depth_settings());
    }
}

TEST_F(SettingsFile, RefusedFileChangesNothing) {
    struct Case {
        std::string what;
        std::string text;
        int result;
    };
    // The Ctrl-Z case below splits its literal in two, because a hex escape takes in all the hex
    // digits after it and \x1A1 would be a single character.
    std::vector<Case> cases;
    // The first, a middle and the last palette line, then both flags. The values -1 and 16 lie
    // just outside the range 0 to 15, which holds for the flags too.
    for (int line : {0, 9, 15, 16, 17}) {
        for (const char* value : {"-1", "16"}) {
            cases.push_back({std::string(value) + " on line " + std::to_string(line + 1),
                             settings_text(with_line(default_lines(), line, value)), 11});
        }
    }
    // Values that could pass if cut to a smaller type before the range check. In 32 bits
    // 4294967296 becomes 0, while 4294967301 and -4294967291 become 5; 2147483653 becomes 5 in the
    // 16 bits of colour_dots. The first number does not fit 64 bits either.
    for (const char* huge : {"99999999999999999999", "4294967296", "4294967301", "-4294967291", "2147483653"}) {
        cases.push_back({std::string("huge ") + huge, settings_text(with_line(default_lines(), 17, huge)), 11});
    }
    // A missing line is noticed at the end of the file, so with a 20 on the fourth line the result
    // is 11 and not 10.
    auto seventeen = default_lines();
    seventeen.pop_back();
    cases.push_back({"seventeen lines", settings_text(seventeen), 10});
    cases.push_back({"empty file", "", 10});
    cases.push_back({"value out of range before the end", settings_text(with_line(seventeen, 3, "20")), 11});
    // Not text: whatever its lines would read as, the file is no settings file.
    std::string random_bytes;
    // A fixed seed and unsigned arithmetic, which wraps, give the same 4096 bytes on each run.
    // With another seed a number out of range might come before the first byte that is not text,
    // and the result would be 11.
    for (unsigned i = 0, x = 12345; i < 4096; ++i)
        random_bytes += static_cast<char>((x = x * 1103515245 + 12345) >> 16);
    cases.push_back({"random bytes", random_bytes, 10});
    cases.push_back({"a NUL inside a line", settings_text(with_line(default_lines(), 4, std::string("4\0", 2))), 10});
    cases.push_back({"an escape after a value", settings_text(with_line(default_lines(), 17, "1\x1B[2J")), 10});
    cases.push_back({"a form feed before a value out of range",
                     settings_text(with_line(with_line(default_lines(), 2, "\f"), 9, "99")), 10});
    // Reading stops at the value out of range: what follows it is never looked at.
    cases.push_back({"a form feed past a value out of range",
                     settings_text(with_line(with_line(default_lines(), 2, "99"), 9, "\f")), 11});
    // Ctrl-Z ends the file.
    cases.push_back({"a Ctrl-Z before the last line",
                     settings_text(with_line(default_lines(), 17,
                                             "\x1A"
                                             "1")),
                     10});
    // The DEL is character 102 of its line. Characters past the first 79 do not affect the value
    // but must still be text.
    cases.push_back({"DEL in a long line's passed-over part",
                     settings_text(with_line(default_lines(), 0, "1" + std::string(100, ' ') + "\x7F")), 10});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(host("BAD.RDS"), c.text);
        depth_settings() = reversed_mono_settings();
        EXPECT_EQ(read_settings("BAD.RDS"), c.result);
        // Lines before the bad one were good, up to 17 of them, so this fails if values are stored
        // in the settings in force as they are read.
        EXPECT_TRUE(same_settings(depth_settings(), reversed_mono_settings())) << describe(depth_settings());
    }
    depth_settings() = reversed_mono_settings();
    EXPECT_EQ(read_settings("MISSING.RDS"), 2);
    fs::create_directories(host("DIR.RDS"));
    EXPECT_EQ(read_settings("DIR.RDS"), 2);
    EXPECT_TRUE(same_settings(depth_settings(), reversed_mono_settings()));
}

TEST_F(SettingsFile, DefaultsWriteSixtyBytesAndReadBack) {
    reset_depth_settings();
    ASSERT_EQ(write_settings("@DEFAULT.RDS"), 0);
    std::string written = read_file(host("@DEFAULT.RDS"));
    EXPECT_EQ(written, settings_text(default_lines()));
    // Ten lines of one digit take 3 bytes each, six of two digits take 4, and the two flags take
    // 3: 30 + 24 + 6 = 60.
    EXPECT_EQ(written.size(), 60u);
    EXPECT_EQ(listing(), std::set<std::string>{"@DEFAULT.RDS"});

    // Without this the settings would already equal the defaults, and a read that stored nothing
    // would pass.
    depth_settings() = reversed_mono_settings();
    ASSERT_EQ(read_settings("@DEFAULT.RDS"), 0);
    DepthSettings defaults;
    EXPECT_TRUE(same_settings(depth_settings(), defaults)) << describe(depth_settings());
}

TEST_F(SettingsFile, WritesWhatIsInForceOverTheOldFile) {
    // The lower-case name on the host must be found through A:\PIC.RDS and replaced; the listing
    // would show a second file.
    write_file(host("pic.rds"), "old contents\r\n");
    depth_settings() = reversed_mono_settings();
    // Neither 0 nor 1, so the file must hold the number itself and not just on or off.
    depth_settings().assist_marks = 5;
    ASSERT_EQ(write_settings("A:\\PIC.RDS"), 0);
    std::vector<std::string> lines;
    for (int i = 15; i >= 0; --i) lines.push_back(std::to_string(i));
    lines.push_back("5");
    lines.push_back("0");
    EXPECT_EQ(read_file(host("pic.rds")), settings_text(lines));
    EXPECT_EQ(listing(), std::set<std::string>{"pic.rds"});
}

TEST_F(SettingsFile, FailedWriteLeavesTheOldFile) {
    // The 9 on the first line sets the old file apart from one that holds the defaults.
    const std::string old = settings_text(with_line(default_lines(), 0, "9"));
    struct Case {
        const char* what;
        void (*block)(const std::string& directory);
    };
    const Case cases[] = {
        {"read-only file", [](const std::string& d) { ::chmod((d + "/SET.RDS").c_str(), 0444); }},
        {"a link to a folder that is not there",
         [](const std::string& d) {
             fs::remove(d + "/SET.RDS");
             fs::create_symlink("gone/SET.RDS", d + "/SET.RDS");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(directory);
        fs::create_directories(directory);
        write_file(host("SET.RDS"), old);
        c.block(directory);
        std::set<std::string> before = listing();
        EXPECT_EQ(write_settings("SET.RDS"), 4);
        // The link leads nowhere, so there is nothing to read through it; the listing below checks
        // that its name is still there.
        if (!fs::is_symlink(host("SET.RDS"))) {
            EXPECT_EQ(read_file(host("SET.RDS")), old);
        }
        EXPECT_EQ(listing(), before);
        ::chmod(host("SET.RDS").c_str(), 0644);
    }
    fs::create_directories(host("DIR.RDS"));
    EXPECT_EQ(write_settings("DIR.RDS"), 4);
    EXPECT_EQ(write_settings("A:\\NO\\SUCH\\DIR.RDS"), 4);
}

// Even the shortest settings take 18 lines of 3 bytes, 54 in all, so a limit of 20 bytes stops the
// write part way whatever is in force. SIGXFSZ is ignored so that the write returns an error
// instead of ending the process, and the result becomes the exit status.
[[noreturn]] void write_on_a_full_disk(const std::string& path) {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 20;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);
    std::_Exit(write_settings(path));
}

TEST_F(SettingsFile, WriteThatFailsPartWayLeavesTheOldFile) {
    const std::string old = settings_text(with_line(default_lines(), 0, "9"));
    write_file(host("SET.RDS"), old);
    // The limit applies to the child alone, but the directory is shared, so the parent can check
    // afterwards what the failed write left there.
    EXPECT_EXIT(write_on_a_full_disk("SET.RDS"), ::testing::ExitedWithCode(4), "");
    EXPECT_EQ(read_file(host("SET.RDS")), old);
    EXPECT_EQ(listing(), std::set<std::string>{"SET.RDS"});
}

}  // namespace
