// dotweave-convert never replaces what it reads: an output that is one of the command's
// inputs, however it is spelled, is refused before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "program_run.h"
#include "tool_support.h"

namespace {

namespace fs = std::filesystem;

// Every file below `dir` and its bytes: what must not change.
std::map<std::string, std::string> tree_of(const std::string& dir) {
    // The map sorts by name, so two trees compare equal whatever order the file system lists its
    // entries in.
    std::map<std::string, std::string> tree;
    // The iterator goes down into folders but not through links to folders, so a link cannot make
    // the walk leave `dir` or go round.
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        std::string name = fs::relative(entry.path(), dir).string();
        // Links are asked about first because is_regular_file() follows them: a link to sp.png
        // would be recorded as that file's bytes, and a run that replaced the link with a plain
        // copy would pass unnoticed.
        tree[name] = entry.is_symlink()        ? "link to " + fs::read_symlink(entry.path()).string()
                     : entry.is_regular_file() ? read_file(entry.path().string())
                                               : "folder";
    }
    return tree;
}

// A box of 240 by 200 dots at level 9 on a ground of level 2. Tests that need it as a grey PNG
// multiply by 17, giving 153 and 34, which `planes` turns back into 9 and 2; the last test here
// counts on that.
int level_box(int x, int y) { return x >= 200 && x < 440 && y >= 100 && y < 300 ? 9 : 2; }

// Every case gets a folder of its own with the same inputs, and is judged by three things
// together: the exit code, the exact message, and a tree that is the same before and after.
TEST(ConvertInputsKept, AnOutputThatIsAnInputIsRefusedAndNothingIsWritten) {
    struct Case {
        const char* what;
        // Sets up what this case needs beyond the common inputs; left empty where they are enough.
        std::function<void(const std::string& dir)> prepare;
        std::vector<std::string> arguments;
        // What follows "dotweave-convert: " on the one line expected. It names the output as the
        // command would write it, then the input as the user spelled it.
        const char* message;
    };
    const Case cases[] = {
        {"a PNG stereogram over its depth map",
         {},
         {"stereogram", "sp.png", "-o", ".", "--png"},
         "./sp.png: would overwrite the input sp.png"},
        {"spelled with ./",
         {},
         {"stereogram", "./sp.png", "-o", "./", "--png"},
         "./sp.png: would overwrite the input ./sp.png"},
        {"a plane set over its source",
         {},
         {"stereogram", "samp/SCENE", "-o", "samp"},
         "samp/SCENE.B1: would overwrite the input samp/SCENE.B1"},
        {"a plane set named in another case",
         {},
         {"stereogram", "samp/scene.b1", "-o", "samp"},
         "samp/scene.B1: would overwrite the input samp/scene.B1"},
        {"one input's output over another input",
         {},
         {"stereogram", "-j", "1", "sp.png", "samp/SCENE", "-o", "samp"},
         "samp/SCENE.B1: would overwrite the input samp/SCENE.B1"},
        {"through a symbolic link",
         [](const std::string& d) {
             // A relative link target is taken from the folder the link is in, so "../sp.png" in
             // out/ is the depth map itself.
             fs::create_directory(d + "/out");
             fs::create_symlink("../sp.png", d + "/out/sp.png");
         },
         {"stereogram", "sp.png", "-o", "out", "--png"},
         "out/sp.png: would overwrite the input sp.png"},
        {"through a hard link",
         [](const std::string& d) {
             // A hard link has no target to resolve and shares no part of its path with the input,
             // so comparing paths, even resolved ones, would miss it; the two names have just the
             // file's identity in common.
             fs::create_directory(d + "/out");
             fs::create_hard_link(d + "/sp.png", d + "/out/sp.png");
         },
         {"stereogram", "sp.png", "-o", "out", "--png"},
         "out/sp.png: would overwrite the input sp.png"},
        {"png over a plane of its set",
         {},
         {"png", "samp/SCENE", "samp/SCENE.G1"},
         "samp/SCENE.G1: would overwrite the input samp/SCENE.G1"},
        {"planes over a PNG named as a plane file",
         [](const std::string& d) { fs::copy_file(d + "/sp.png", d + "/depth.b1"); },
         {"planes", "depth.b1", "DEPTH"},
         "DEPTH.B1: would overwrite the input depth.b1"},
        {"render over its depth map",
         {},
         {"render", "sp.png", "-o", "./sp.png"},
         "./sp.png: would overwrite the input sp.png"},
        {"render over its tile",
         {},
         {"render", "sp.png", "--pattern", "samp/SCENE.B1", "-o", "samp/SCENE.B1"},
         "samp/SCENE.B1: would overwrite the input samp/SCENE.B1"},
        {"reveal over its stereogram",
         {},
         {"reveal", "sp.png", "-o", "./sp.png"},
         "./sp.png: would overwrite the input sp.png"},
        {"reveal over a plane of its set",
         {},
         {"reveal", "samp/SCENE", "-o", "samp/SCENE.G1"},
         "samp/SCENE.G1: would overwrite the input samp/SCENE.G1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = make_temp_dir();
        write_grey_png(dir + "/sp.png", 640, 400, [](int x, int y) { return level_box(x, y) * 17; });
        fs::create_directory(dir + "/samp");
        write_plane_set(dir + "/samp/SCENE", index_page(level_box));
        // A bystander with the set's name: it is in the tree too, so a run that touched it would
        // fail the comparison.
        write_file(dir + "/samp/SCENE.RDS", "conditions stay\r\n");
        // Runs after the inputs are written, since the links and the copy need them to exist.
        // Calling an empty std::function throws, hence the test.
        if (c.prepare) c.prepare(dir);
        // Taken after `prepare`, so that the links and copies it made count as part of what must
        // stay.
        std::map<std::string, std::string> before = tree_of(dir);
        ToolResult result = run_convert(c.arguments, dir);
        // A refusal of what was asked exits with 2; the tests of failing reads and writes expect
        // 1.
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.standard_error, std::string("dotweave-convert: ") + c.message + "\n");
        // Names are compared as well as bytes, so a temporary file or a new folder left behind
        // fails here even when the inputs are intact.
        EXPECT_EQ(tree_of(dir), before) << "nothing is written, and the inputs are as they were";
    }
}

// "-" redirected by the shell is the file it is redirected to: appending (>>) or opening
// without truncating (1<>) standard output onto an input would change it while it is read.
TEST(ConvertInputsKept, StandardStreamsRedirectedOntoAnInputAreRefused) {
    struct Case {
        const char* command_line;
        const char* message;
    };
    // Plain `>` would prove nothing here: the shell empties the file before the program starts, so
    // the tree would differ whatever the program did. An input that arrives through `<` has no
    // name to give, and the messages call it "standard input".
    const Case cases[] = {
        {"\"$CONVERT\" png samp/SCENE - >> samp/SCENE.G1", "standard output: would overwrite the input samp/SCENE.G1"},
        {"\"$CONVERT\" stereogram samp/SCENE -o - --png >> samp/SCENE.E1",
         "standard output: would overwrite the input samp/SCENE.E1"},
        {"\"$CONVERT\" stereogram - -o - --png < sp.png 1<> sp.png",
         "standard output: would overwrite the input standard input"},
        {"\"$CONVERT\" planes - samp/SCENE < samp/SCENE.B1", "samp/SCENE.B1: would overwrite the input standard input"},
        {"\"$CONVERT\" render sp.png -o - >> sp.png", "standard output: would overwrite the input sp.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command_line);
        std::string dir = make_temp_dir();
        write_grey_png(dir + "/sp.png", 640, 400, [](int x, int y) { return level_box(x, y) * 17; });
        fs::create_directory(dir + "/samp");
        write_plane_set(dir + "/samp/SCENE", index_page(level_box));
        std::map<std::string, std::string> before = tree_of(dir);
        ToolResult result = run_convert_shell(c.command_line, dir);
        EXPECT_EQ(result.exit_code, 2);
        EXPECT_EQ(result.standard_error, std::string("dotweave-convert: ") + c.message + "\n");
        EXPECT_EQ(tree_of(dir), before);
    }
    // Into a file of its own, or a pipe, standard output is no input.
    std::string dir = make_temp_dir();
    write_plane_set(dir + "/SET", index_page(level_box));
    // `>>` creates other.png, as it is not there yet. A pipeline normally ends with the status of
    // its last command, here cat, so a failure of the second run shows in the comparison below
    // rather than in this exit code.
    EXPECT_EQ(run_convert_shell("\"$CONVERT\" png SET - >> other.png && \"$CONVERT\" png SET - | cat > piped.png", dir)
                  .exit_code,
              0);
    // Compared inside EXPECT_TRUE so that a failure does not print two whole PNG files.
    EXPECT_TRUE(read_file(dir + "/other.png") == read_file(dir + "/piped.png"));
}

// Outputs beside the inputs are fine when they are other files.
TEST(ConvertInputsKept, OutputsBesideTheInputsAreWritten) {
    std::string dir = make_temp_dir();
    write_grey_png(dir + "/sp.png", 640, 400, [](int x, int y) { return level_box(x, y) * 17; });
    // Kept to show at the end that four runs beside the map left its bytes alone.
    std::string map = read_file(dir + "/sp.png");
    // Writes the planes sp.B1 and so on next to sp.png: the same stem, but other files. The runs
    // that follow read this set, so it has to come first.
    ASSERT_EQ(run_convert({"planes", "sp.png", "sp"}, dir).exit_code, 0);
    // Written into ".", the stereogram of the set sp would get the names of the set's own planes,
    // so this one is refused between runs that succeed.
    ASSERT_EQ(run_convert({"stereogram", "sp", "-o", "."}, dir).exit_code, 2) << "the set sp is this input";
    ASSERT_EQ(run_convert({"stereogram", "sp.png", "-o", "out", "--png"}, dir).exit_code, 0);
    // sp.B1.png merely begins like the plane sp.B1; a check that compared prefixes or stems would
    // refuse it.
    ASSERT_EQ(run_convert({"png", "sp", "sp.B1.png"}, dir).exit_code, 0);
    EXPECT_EQ(read_file(dir + "/sp.png"), map);
    // Fails if the refused run replaced a plane after all, or if the levels did not come back from
    // the map as 2 and 9.
    EXPECT_EQ(read_plane_set(dir + "/sp"), index_page(level_box));
}

}  // namespace
