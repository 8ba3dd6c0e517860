// What each command says when an output or an input is wrong in a way the file system, not
// the user's words, shows: the message names the cause.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "program_run.h"
#include "tool_support.h"

namespace {

namespace fs = std::filesystem;

// Level 9 nearer than 150 dots to the middle of a 640 by 400 page, level 2 elsewhere. The
// comparison is strict: (469, 200) is inside, (470, 200) is not.
int disc(int x, int y) { return (x - 320) * (x - 320) + (y - 200) * (y - 200) < 150 * 150 ? 9 : 2; }

// Gives each test a fresh folder holding one good input of each kind and some outputs that cannot
// be written, so that a case fails for the one thing it names.
class ConvertMessages : public ::testing::Test {
protected:
    // A failed ASSERT in here also keeps the test's body from running, so no case is tried without
    // its inputs.
    void SetUp() override {
        dir = make_temp_dir();
        write_plane_set(dir + "/SET", index_page(disc));
        conditions = read_file(std::string(DOTWEAVE_SOURCE_DIR) + "/samples/DISC.RDS");
        // Beside SET and with its name, this makes the file one of the inputs when SET is
        // revealed, which the case that writes to SET.RDS depends on.
        write_file(dir + "/SET.RDS", conditions);
        write_grey_png(dir + "/depth.png", 640, 400, [](int x, int y) { return disc(x, y) == 9 ? 0xC0C0C0 : 0; });
        // The stereogram that the reveal cases read.
        ASSERT_EQ(run_convert({"render", "depth.png", "-o", "stereo.png"}, dir).exit_code, 0);
        // Nothing reads this pipe. Opening one for writing normally waits for a reader, so a
        // command that simply opened it would hang instead of reporting.
        ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0600), 0);
        // Each link names the other. A link may be made before its target exists, so the first can
        // point at the second already.
        fs::create_symlink("loop2", dir + "/loop1");
        fs::create_symlink("loop1", dir + "/loop2");
    }
    std::string dir;
    // The bytes SET.RDS started with, to compare with after the refusals.
    std::string conditions;
};

// One run and its outcome. `says` need only occur somewhere in standard error, so a case can leave
// out the path or the end of the message.
struct Case {
    std::vector<std::string> arguments;
    int exit_code;
    std::string says;  // in the message
};

// Runs the cases in turn in the one folder, without resetting it: they all expect failure, so a
// case must leave nothing that would change the next.
void expect_each(const std::vector<Case>& cases, const std::string& dir) {
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) line += argument + " ";
        SCOPED_TRACE(line);
        ToolResult result = run_convert(c.arguments, dir);
        EXPECT_EQ(result.exit_code, c.exit_code) << result.standard_error;
        EXPECT_NE(result.standard_error.find(c.says), std::string::npos) << result.standard_error;
    }
}

TEST_F(ConvertMessages, EachNamesWhatIsWrong) {
    // /dev/full accepts being opened and answers writes with "no space left", so the failure comes
    // while the output is written, not before.
    const std::string full = "cannot be written: No space left on device";
    // The width is 2^32 - 1 and no samples follow the header. The message must show the number
    // unchanged, which it would not if the width had gone through a signed 32-bit integer and
    // become -1.
    write_file(dir + "/huge.pgm", "P5\n4294967295 2\n255\n");
    std::string negative = "P2\n200 2\n255\n";
    // 200 by 2 takes 400 samples. The bad one is at index 250, column 50 of the second row, so the
    // reader meets it after a whole good row.
    for (int i = 0; i < 400; ++i) negative += i == 250 ? "-3 " : "5 ";
    write_file(dir + "/negative.pgm", negative);
    // Exit code 1 goes with what the file system or a file's content shows, 2 with an output that
    // is one of the inputs.
    expect_each(
        {
            {{"render", "depth.png", "-o", "fifo"}, 1, "fifo: is a named pipe, not a file"},
            {{"reveal", "stereo.png", "-o", "fifo"}, 1, "fifo: is a named pipe, not a file"},
            {{"render", "depth.png", "-o", "loop1"}, 1, "loop1: its symbolic links go round in a loop"},
            {{"png", "SET", "loop1"}, 1, "loop1: its symbolic links go round in a loop"},
            {{"render", "depth.png", "-o", "/dev/full"}, 1, full},
            {{"reveal", "stereo.png", "-o", "/dev/full"}, 1, full},
            {{"depth", "--text", "A", "-o", "/dev/full"}, 1, full},
            {{"png", "SET", "/dev/full"}, 1, full},
            {{"reveal", "/dev/zero", "-o", "out.png"}, 1, "/dev/zero: not a regular file"},
            {{"render", "huge.pgm", "-o", "out.png"}, 1, "the picture is 4294967295x2"},
            {{"render", "negative.pgm", "-o", "out.png"}, 1, "negative.pgm: a sample is negative"},
            {{"reveal", "SET", "-o", "SET.RDS"}, 2, "would overwrite the input SET.RDS"},
            {{"reveal", "SET", "-o", "SET.G1"}, 2, "would overwrite the input SET.G1"},
        },
        dir);
    // The cases with an unusable input all name out.png, so one look after the last of them covers
    // them together.
    EXPECT_FALSE(fs::exists(dir + "/out.png"));
    EXPECT_EQ(read_file(dir + "/SET.RDS"), conditions);
}

// A folder that fills up: the plane sets of stereogram, which need a file system of their own.
TEST_F(ConvertMessages, AFullFolderIsNamedAsSuch) {
    const std::string tiny = dir + "/tiny";
    fs::create_directory(tiny);
    // Mounting needs rights a test run often lacks, so the test is skipped then. The 16 KB are
    // less than one plane of a 640 by 400 page, 640 * 400 / 8 = 32000 bytes, so a set runs out of
    // room in its first plane.
    if (::mount("tmpfs", tiny.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
    expect_each({{{"stereogram", "SET", "-o", "tiny"}, 1, "SET.B1: cannot be written: No space left on device"},
                 {{"stereogram", "SET", "--png", "--scale", "4", "-o", "tiny"},
                  1,
                  "cannot be written: No space left on device"},
                 {{"render", "depth.png", "-o", "tiny/out.png"}, 1, "cannot be written: No space left on device"}},
                dir);
    // Has to be read before the unmount: afterwards the path shows the empty folder underneath,
    // and a partial file left on the full file system would go unseen.
    EXPECT_EQ(names_in(tiny), std::vector<std::string>{});
    ::umount(tiny.c_str());
}

}  // namespace
