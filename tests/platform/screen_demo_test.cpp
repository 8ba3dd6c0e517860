// The demo program under the headless display: a display choice, a key script, the
// graphics, the console and a snapshot, all in one real process.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "picture/png_file.h"
#include "program_run.h"

namespace {

namespace fs = std::filesystem;

// From C++20 a u8 literal is made of char8_t and does not convert to std::string, hence the cast
// to plain char.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

struct DemoRun {
    int exit_code = -1;
    std::string standard_error;
    std::string snaps;
    std::string keys_path;
};

// `environment` is put before the program as NAME=VALUE words; the key script goes to keys.txt.
DemoRun run_demo(const std::string& keys, const std::string& environment = "") {
    DemoRun run;
    std::string base = make_temp_dir();
    run.snaps = base + "/snaps";
    run.keys_path = base + "/keys.txt";
    fs::create_directories(run.snaps);
    write_file(run.keys_path, keys);
    // env takes its words in order and a later one wins, so a DOTWEAVE_KEYS or DOTWEAVE_DISPLAY in
    // `environment` replaces the default put before it. It stands outside the quotes, so it can
    // hold several words.
    std::string command = "env DOTWEAVE_DISPLAY=headless DOTWEAVE_KEYS='" + run.keys_path + "' DOTWEAVE_SNAP_DIR='" +
                          run.snaps + "' " + environment + " '" + DOTWEAVE_SCREEN_DEMO + "' </dev/null >/dev/null 2>'" +
                          base + "/stderr'";
    int status = std::system(command.c_str());
    // An end that is not a normal exit becomes -1, which no exit code (0 to 255) can equal.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.standard_error = read_file(base + "/stderr");
    return run;
}

// Lines count from 1: for number 3 the loop steps past two newlines. The number must be one the
// text has, because a failed find gives npos, and adding 1 wraps start back to the first line.
std::string line(const std::string& text, int number) {
    std::size_t start = 0;
    for (int i = 1; i < number; ++i) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
}

TEST(ScreenDemo, ShowsItsScreenInASnapshotAndEndsOnAKey) {
    DemoRun run = run_demo("snap demo Enter");
    ASSERT_EQ(run.exit_code, 0) << run.standard_error;
    EXPECT_EQ(run.standard_error, "");
    std::string txt = read_file(run.snaps + "/demo.txt");
    EXPECT_EQ(line(txt, 3), "    Dotweave screen demo" + std::string(56, ' '));
    // Lines are padded to 80 columns, not characters: 4 spaces, ten characters of two columns, a
    // space and two triangles of two columns make 29, so 51 spaces follow.
    EXPECT_EQ(line(txt, 5), utf8(u8"    日本語の表示：立体視 ▼▲") + std::string(51, ' '));
    EXPECT_EQ(line(txt, 9), "    A:\\PICS" + std::string(69, ' '));
    EXPECT_EQ(line(txt, 33).substr(6, 30), "e1c5c5c5c5c5c5c5c5c5c5c5c5c5c5");
    EXPECT_EQ(line(txt, 56), "cursor: 24 24 hidden");

    RgbImage png;
    std::string error;
    ASSERT_TRUE(read_png(run.snaps + "/demo.png", png, error)) << error;
    ASSERT_EQ(png.width, 640);
    // Pixels are stored row by row; the width check above is what makes y * 640 + x right.
    auto at = [&](int x, int y) { return png.pixels[y * 640 + x]; };
    EXPECT_NE(at(60, 190), 0u) << "inside the filled box, below the text";
    EXPECT_EQ(at(60, 190), at(270, 45));
    EXPECT_EQ(at(460, 150), at(330, 150)) << "inside the filled ellipse";
    EXPECT_NE(at(460, 150), at(60, 190));
    EXPECT_EQ(at(630, 20), 0u) << "outside every shape";
}

TEST(ScreenDemo, AnExhaustedScriptSwitchesTheMachineOff) {
    DemoRun run = run_demo("snap waiting");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(fs::exists(run.snaps + "/waiting.txt"));
    EXPECT_TRUE(fs::exists(run.snaps + "/waiting.png"));
}

TEST(ScreenDemo, BadChoicesEndWithOneLineAndExitCodeTwo) {
    // Enter ends the demo with 0 in a good script, so code 2 here shows that the script is refused
    // before its first key is played.
    DemoRun bad_script = run_demo("Enter\n  Entr\n");
    EXPECT_EQ(bad_script.exit_code, 2);
    EXPECT_EQ(bad_script.standard_error,
              "dotweave: key script " + bad_script.keys_path + ": line 2: unknown token \"Entr\"\n");

    DemoRun missing = run_demo("", "DOTWEAVE_KEYS=/nonexistent/keys.txt");
    EXPECT_EQ(missing.exit_code, 2);
    EXPECT_EQ(missing.standard_error,
              "dotweave: key script /nonexistent/keys.txt: cannot be read: No such file or directory\n");

    DemoRun directory = run_demo("", "DOTWEAVE_KEYS=/");
    EXPECT_EQ(directory.exit_code, 2);
    EXPECT_EQ(directory.standard_error, "dotweave: key script /: cannot be read: Is a directory\n");

    DemoRun unknown = run_demo("", "DOTWEAVE_DISPLAY=vga");
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_EQ(unknown.standard_error, "dotweave: DOTWEAVE_DISPLAY=vga is not a display (sdl or headless)\n");
    EXPECT_TRUE(fs::is_empty(unknown.snaps));
}

TEST(ScreenDemo, TheProgramRefusesABadKeyScriptTheSameWay) {
    ProgramRun run;
    run.keys = "Enter snap ../outside";
    ProgramResult result = run_program(run);
    EXPECT_EQ(result.exit_code, 2);
    // The script's path is not known here, so the message is checked in two parts: this one
    // anywhere in the text, and the opening words at position 0 below.
    EXPECT_NE(result.standard_error.find(
                  ": line 1: snap name \"../outside\" is not a plain file name (letters, digits, _ . - only)\n"),
              std::string::npos)
        << result.standard_error;
    EXPECT_EQ(result.standard_error.rfind("dotweave: key script ", 0), 0u) << result.standard_error;
}

}  // namespace
