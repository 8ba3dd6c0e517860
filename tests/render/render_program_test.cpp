// dotweave-convert render as the user runs it: what it writes, and every bad input with
// its message and exit code, nothing half-written left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>

#include "program_run.h"
#include "render_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Every test gets a fresh folder of its own and runs the program with that folder as the working
// directory, so the bare names in the argument lists mean the files made in SetUp, and outputs are
// read back under dir. Tests are free to overwrite or remove files there, since nothing is carried
// over from one test to the next.
class RenderProgram : public ::testing::Test {
protected:
    // Makes two sound depth maps and six inputs that are each unusable for one reason. The test of
    // bad inputs lists the whole folder at its end, so a file added here has to be added to that
    // list too.
    void SetUp() override {
        // A ramp from 0 at column 0 to 1 at column 299. At 300 dots it is wider than the default
        // far separation of 120, so it renders with no further options.
        write_depth_map(dir + "/depth.pgm", 300, 120, [](int x, int) { return x / 299.0; });
        // At 100 dots this map is narrower than the default far separation of 120, so it is
        // refused unless a test passes a smaller separation such as 30,45.
        write_depth_map(dir + "/narrow.pgm", 100, 40, [](int, int) { return 0.5; });
        write_file(dir + "/notes.txt", "not a picture\n");
        std::string png = read_file(DOTWEAVE_SOURCE_DIR "/docs/stereogram.png");
        // Half the file still has the PNG signature and header, so it is recognised as PNG and
        // fails for ending early, not for being an unknown format.
        write_file(dir + "/cut.png", png.substr(0, png.size() / 2));
        // The header promises 300 * 120 = 36000 samples and only 18000 follow.
        write_file(dir + "/cut.pgm", "P5 300 120 255\n" + std::string(300 * 60, 'x'));
        write_file(dir + "/empty.pgm", "P5 0 5 255\n");
        // All 40000 * 2 = 80000 samples are present, so the side of 40000 is the one thing wrong
        // with it, not a short file.
        write_file(dir + "/huge.pgm", "P5 40000 2 255\n" + std::string(80000, '\0'));
        // Nothing ever writes to this pipe, so a program that simply opened it for reading would
        // wait for ever. The refusal has to come from looking at the kind of file first.
        mkfifo((dir + "/fifo").c_str(), 0600);
    }
    // Initialised when the fixture object is built, which is before SetUp writes into it.
    std::string dir = make_temp_dir();
};

// Runs one command line for each output format and spelling of the options (joined with =, short,
// upper-case extension) and checks only that the run is silent and that the file starts with its
// format's signature. What the dots look like is not tested here.
TEST_F(RenderProgram, WritesThePictureItIsAskedFor) {
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
        std::string starts;  // the file's first bytes
    } cases[] = {
        {{"render", "depth.pgm", "-o", "out.png", "--seed", "1"}, "out.png", "\x89PNG"},
        {{"render", "depth.pgm", "-o", "out.PAM", "--dots", "bw"}, "out.PAM", "P7\n"},
        {{"render", "depth.pgm", "--output=out.ppm", "--dots", "grey", "--cross"}, "out.ppm", "P6\n"},
        {{"render", "-j2", "depth.pgm", "-o", "out.pgm", "--guides=inside", "--oversample", "2"}, "out.pgm", "P5\n"},
        {{"render", "depth.pgm", "-o", "out.png", "--separation", "40,60", "--classic", "--guides"},
         "out.png",
         "\x89PNG"},
        {{"render", "depth.pgm", "-o", "out.png", "--dpi", "72", "--eye-sep", "6cm", "--depth", "2/5", "--size",
          "640x480"},
         "out.png",
         "\x89PNG"},
        {{"render", "depth.pgm", "-o", "out.png", "--pattern", "depth.pgm", "--pattern-scale", "0.4"},
         "out.png",
         "\x89PNG"},
        // An odd row size leaves the next band's 16-bit depth rows aligned all the same.
        {{"render", "depth.pgm", "-o", "out.pgm", "--size", "1367x768", "--dots", "grey", "-j", "4"},
         "out.pgm",
         "P5\n"},
        {{"render", "depth.pgm", "-o", "out.png", "--texture", "depth.pgm", "--mask", "mask.pgm", "--tileable",
          "--start", "centre", "--dpi", "96,120", "--guides=bottom", "--guide-size", "12", "--colours",
          "#000000,#ffffff"},
         "out.png",
         "\x89PNG"},
    };
    for (const Case& c : cases) {
        // Every case has at least four arguments, so index 3 exists. It is the output's name in
        // most cases, and --dots or -o in the two that order their arguments differently.
        SCOPED_TRACE(c.arguments[3]);
        ProgramOutcome outcome = run_convert_in(dir, c.arguments);
        EXPECT_EQ(outcome.exit_code, 0) << outcome.standard_error;
        // An empty standard error rules out warnings as well as errors. That is why the pattern
        // case scales its 300 dot tile by 0.4: it becomes 120 dots, exactly the default far
        // separation, and gives no message about seams.
        EXPECT_EQ(outcome.standard_error, "");
        EXPECT_EQ(read_file(dir + "/" + c.output).substr(0, c.starts.size()), c.starts);
        // Several cases write the same name, so a file left here could let a later case pass on an
        // earlier one's bytes.
        fs::remove(dir + "/" + c.output);
    }
}

// Both runs take the same seed, so the bytes sent to standard output must equal those of a PNG
// written to a file, its text chunks included.
TEST_F(RenderProgram, AMinusIsStandardOutputAsPng) {
    ProgramOutcome outcome = run_convert_in(dir, {"render", "depth.pgm", "-o", "-", "--seed", "3"});
    EXPECT_EQ(outcome.exit_code, 0) << outcome.standard_error;
    ASSERT_EQ(outcome.standard_output.substr(0, 4), "\x89PNG");
    ProgramOutcome file = run_convert_in(dir, {"render", "depth.pgm", "-o", "same.png", "--seed", "3"});
    EXPECT_EQ(file.exit_code, 0);
    EXPECT_TRUE(read_file(dir + "/same.png") == outcome.standard_output);
}

// The Comment text of a PNG file, "" when it has none.
std::string png_comment(const std::string& png) {
    // The chunk's type, its keyword and the zero byte that ends the keyword: 4 + 7 + 1 = 12 bytes.
    // The zero is added as a character because a string literal passed to std::string would stop
    // at it.
    std::string key = std::string("tEXtComment") + '\0';
    std::size_t at = png.find(key);
    if (at < 4) return {};
    uint32_t length = 0;
    // A PNG chunk's length is the four bytes before its type, highest byte first: 0, 0, 1, 44
    // gives 1 * 256 + 44 = 300. The cast to uint8_t keeps bytes of 128 and above from being
    // widened as negative numbers.
    for (int i = 0; i < 4; ++i) length = length << 8 | uint8_t(png[at - 4 + i]);
    // The length counts the keyword, its zero byte and the text, but not the type, so 12 - 4 = 8
    // is taken off: a length of 108 leaves 100 bytes of text.
    return png.substr(at + key.size(), length - (key.size() - 4));
}

// Renders once, takes the options out of the picture's comment, renders again with them and
// expects the identical file. The cases name no seed, so whatever a run settles for itself must be
// in the comment too, and lengths and fractions must be written there so that they read back to
// the same value.
TEST_F(RenderProgram, ThePictureIsMadeAgainFromTheOptionsInItsComment) {
    // Lengths and fractions that no short decimal holds.
    const std::vector<std::vector<std::string>> cases = {
        {"--eye-sep", "64mm", "--depth", "2/7", "--dpi", "101.3"},
        {"--eye-sep", "6.1cm", "--depth", "1/3", "--oversample", "3", "--dots", "bw", "--density", "0.3"},
        {"--separation", "70,100", "--cross", "--guides=inside", "--size", "350x100", "--dots", "grey"},
    };
    for (const std::vector<std::string>& options : cases) {
        // The first option's value, which differs in each case, labels the failures.
        SCOPED_TRACE(options[1]);
        std::vector<std::string> first = {"render", "depth.pgm", "-o", "first.png"};
        first.insert(first.end(), options.begin(), options.end());
        ASSERT_EQ(run_convert_in(dir, first).exit_code, 0);
        std::string picture = read_file(dir + "/first.png");
        std::string comment = png_comment(picture);
        // Searching backwards from position 0 can match only there, so this tests the beginning of
        // the text. The loop below relies on it: it starts at 7, just past "render ".
        ASSERT_EQ(comment.rfind("render ", 0), 0u) << comment;
        // The depth map and the output are given afresh here; the words that follow come from the
        // comment.
        std::vector<std::string> again = {"render", "depth.pgm", "-o", "again.png"};
        // Cuts the rest of the comment at single spaces, which is enough because no value in these
        // cases contains a space or needs quoting. For "render --dpi 101.3", 18 bytes long, it
        // takes 7 to 12 as "--dpi", then finds no further space, takes 13 to 18 as "101.3", and
        // stops as from becomes 19.
        for (std::size_t from = 7, to; from < comment.size(); from = to + 1) {
            // find gives npos after the last space; the minimum turns that into the end of the
            // text, so the last word is kept and from + 1 cannot wrap round.
            to = std::min(comment.find(' ', from), comment.size());
            again.push_back(comment.substr(from, to - from));
        }
        ProgramOutcome outcome = run_convert_in(dir, again);
        ASSERT_EQ(outcome.exit_code, 0) << outcome.standard_error;
        // Whole files are compared, so the second picture's comment must read the same as the
        // first's. EXPECT_TRUE on the comparison keeps a failure from printing both PNG files,
        // which EXPECT_EQ would do.
        EXPECT_TRUE(read_file(dir + "/again.png") == picture) << comment;
    }
}

// One bad input does not stop the others: the good maps are still written, the bad one gets its
// own message, and a count and exit code 1 close the run. Neither made nor made/here exists
// beforehand, so the program has to create both levels.
TEST_F(RenderProgram, SeveralDepthMapsGoIntoAFolder) {
    ProgramOutcome outcome = run_convert_in(
        dir, {"render", "depth.pgm", "notes.txt", "narrow.pgm", "-o", "made/here", "--separation", "30,45"});
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_EQ(outcome.standard_error,
              "dotweave-convert: notes.txt: not a picture this program reads: PNG, JPEG, WebP, PGM, PPM, PAM, PBM\n"
              "dotweave-convert: 1 of 3 inputs failed\n");
    // Each output takes its input's name with .png in place of the extension. An exact list also
    // shows that notes.txt left nothing in the folder.
    EXPECT_EQ(files_in(dir + "/made/here"), (std::vector<std::string>{"depth.png", "narrow.png"}));

    // Both inputs would become made/depth.png. The folder other is never created, yet the message
    // is about the clash and not a missing file, so names are compared before inputs are opened.
    outcome = run_convert_in(dir, {"render", "depth.pgm", "other/depth.png", "-o", "made"});
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_EQ(outcome.standard_error,
              "dotweave-convert: other/depth.png: another input already makes depth.png in made\n");

    // One depth map and an existing folder.
    outcome = run_convert_in(dir, {"render", "narrow.pgm", "-o", "made", "--separation", "30,45"});
    EXPECT_EQ(outcome.exit_code, 0) << outcome.standard_error;
    // The folder here remains from the first run. That depth.png is absent shows that the refused
    // run before this one wrote nothing, not even its first input.
    EXPECT_EQ(files_in(dir + "/made"), (std::vector<std::string>{"here", "narrow.png"}));
}

// Each case is run with -o out.png over a file that already exists, and its exit code and complete
// message are checked. Exit code 1 stands for a file that cannot be used, 2 for a command line
// that makes no sense. Order matters within the program: a case with several possible complaints
// has to yield exactly the one listed.
TEST_F(RenderProgram, BadInputsAreRefusedNamingTheFileAndLeaveNothingBehind) {
    // An existing output shows more than a missing one would: a failed run must leave the earlier
    // picture whole, neither emptied nor removed.
    write_file(dir + "/out.png", "the old picture");
    // The arguments leave out the command and the output, which the loop adds around them.
    struct Case {
        std::vector<std::string> arguments;
        int exit_code;
        std::string message;
    } cases[] = {
        {{"nowhere.png"}, 1, "nowhere.png: no such file"},
        {{"notes.txt"}, 1, "notes.txt: not a picture this program reads: PNG, JPEG, WebP, PGM, PPM, PAM, PBM"},
        {{"fifo"}, 1, "fifo: not a regular file"},
        {{"cut.png"}, 1, "cut.png: a damaged PNG file: the file ends early"},
        {{"cut.pgm"}, 1, "cut.pgm: too small to hold a 300x120 picture"},
        {{"empty.pgm"}, 1, "empty.pgm: the picture is 0x5: it has no dots"},
        {{"huge.pgm"}, 1, "huge.pgm: the picture is 40000x2, larger than the 32768x32768 allowed"},
        {{"narrow.pgm"}, 1, "narrow.pgm: the picture is 100 dots wide, not wider than the far separation (120 dots)"},
        {{"depth.pgm", "--pattern", "notes.txt"},
         1,
         "notes.txt: not a picture this program reads: PNG, JPEG, WebP, PGM, PPM, PAM, PBM"},
        {{"depth.pgm", "--pattern", "gone.png"}, 1, "gone.png: no such file"},
        {{"depth.pgm", "--size", "0x100"}, 2, "--size 0x100: each side must be from 1 to 32768"},
        {{"depth.pgm", "--size", "40000x100"}, 2, "--size 40000x100: each side must be from 1 to 32768"},
        {{"depth.pgm", "--size", "100x100"}, 2, "--size 100x100 is not wider than the far separation (120 dots)"},
        {{"depth.pgm", "--size", "big"}, 2, "--size must be WIDTHxHEIGHT, not 'big'"},
        {{"depth.pgm", "--separation", "120,80"},
         2,
         "--separation 120,80 puts the near plane's dots no closer than the far plane's"},
        {{"depth.pgm", "--separation", "60,60"},
         2,
         "--separation 60,60 puts the near plane's dots no closer than the far plane's"},
        {{"depth.pgm", "--separation", "1,80"},
         2,
         "--separation 1,80 puts the near plane's dots less than 2 dots apart"},
        {{"depth.pgm", "--separation", "80"}, 2, "--separation must be NEAR,FAR in dots, not '80'"},
        {{"depth.pgm", "--depth", "0.99", "--dpi", "10"},
         2,
         "the viewing geometry (near and far separations 0,13 dots) puts the near plane's dots less than 2 dots apart"},
        {{"depth.pgm", "--separation", "40,60", "--dpi", "72"},
         2,
         "--separation cannot be given with --dpi, --eye-sep or --depth"},
        {{"depth.pgm", "--depth", "1.5"},
         2,
         "--depth must be a fraction between 0 and 1 such as 1/3 or 0.4, not '1.5'"},
        {{"depth.pgm", "--eye-sep", "3ft"}, 2, "--eye-sep must be a length such as 2.5in, 6.4cm or 64mm, not '3ft'"},
        {{"depth.pgm", "--dpi", "-5"}, 2, "--dpi must be a number above 0, not '-5'"},
        {{"depth.pgm", "--dots", "purple"}, 2, "--dots must be bw, grey or colour, not 'purple'"},
        {{"depth.pgm", "--density", "2"}, 2, "--density must be a number from 0 to 1, not '2'"},
        {{"depth.pgm", "--density", "0.3"}, 2, "--density needs --dots bw"},
        {{"depth.pgm", "--pattern", "depth.pgm", "--dots", "bw"},
         2,
         "--pattern cannot be given with --dots or --density"},
        {{"depth.pgm", "--pattern-scale", "2"}, 2, "--pattern-scale needs --pattern"},
        {{"depth.pgm", "--oversample", "9"}, 2, "--oversample must be a whole number from 1 to 8, not '9'"},
        {{"depth.pgm", "--guides=left"}, 2, "--guides takes no value, 'top', 'bottom' or 'inside', not 'left'"},
        {{"depth.pgm", "--seed", "-1"}, 2, "--seed must be a whole number from 0 to 18446744073709551615, not '-1'"},
        // Scales and separations whose arithmetic would not fit.
        {{"depth.pgm", "--pattern", "depth.pgm", "--pattern-scale", "1e-10"},
         2,
         "--pattern-scale 1e-10 is outside 0.01 to 1000"},
        {{"depth.pgm", "--pattern", "depth.pgm", "--pattern-scale", "5000"},
         2,
         "--pattern-scale 5000 is outside 0.01 to 1000"},
        {{"depth.pgm", "--dpi", "1e308"},
         2,
         "--dpi 1e+308 with --eye-sep 2.5in puts the far plane's dots further apart than any picture is wide (32768 "
         "dots)"},
        {{"depth.pgm", "--eye-sep", "1e30in"},
         2,
         "--dpi 96 with --eye-sep 1e+30in puts the far plane's dots further apart than any picture is wide (32768 "
         "dots)"},
        {{"depth.pgm", "--separation", "10,2000000000"},
         2,
         "--separation 10,2000000000 puts the far plane's dots further apart than any picture is wide (32768 dots)"},
        {{"depth.pgm", "--dpi", "96,0"}, 2, "--dpi must be a number above 0, not '0'"},
        {{"depth.pgm", "--dot-size", "0"}, 2, "--dot-size must be a whole number from 1 to 256, not '0'"},
        {{"depth.pgm", "--dot-size", "2", "--pattern", "depth.pgm"}, 2, "--dot-size is for random dots, not --pattern"},
        {{"depth.pgm", "--colours", "#ff0000,red"},
         2,
         "--colours must be #rrggbb,#rrggbb,... or a picture, not '#ff0000,red'"},
        {{"depth.pgm", "--colours", "#ff0000", "--dots", "bw"},
         2,
         "--colours cannot be given with --pattern, --dots or --density"},
        {{"depth.pgm", "--colours", "notes.txt"},
         1,
         "notes.txt: not a picture this program reads: PNG, JPEG, WebP, PGM, PPM, PAM, PBM"},
        {{"depth.pgm", "--start", "middle"}, 2, "--start must be left, centre or right, not 'middle'"},
        {{"depth.pgm", "--start", "left", "--classic"},
         2,
         "--start, --tileable and --texture need symmetric linking, not --classic"},
        {{"depth.pgm", "--tileable", "--classic"},
         2,
         "--start, --tileable and --texture need symmetric linking, not --classic"},
        {{"depth.pgm", "--pattern-fit"}, 2, "--pattern-fit needs a tile (--pattern)"},
        {{"depth.pgm", "--pattern-fit", "--pattern", "depth.pgm", "--pattern-scale", "2"},
         2,
         "--pattern-fit cannot be given with --pattern-scale"},
        {{"depth.pgm", "--guide-size", "20"}, 2, "--guide-size needs --guides"},
        {{"depth.pgm", "--texture-background", "#000000"}, 2, "--texture-background needs --texture"},
        {{"depth.pgm", "--texture", "depth.pgm", "--texture-background", "#00"},
         2,
         "--texture-background must be #rrggbb or a tile, not '#00'"},
        {{"depth.pgm", "--texture", "depth.pgm", "--pattern", "depth.pgm"},
         2,
         "--texture cannot be given with --pattern (a tile behind it is --texture-background TILE)"},
        {{"--mask", "mask.png", "--animate", "depth.pgm"}, 2, "--mask is for one picture, not --animate"},
        {{"depth.pgm", "--texture", "narrow.pgm"}, 1, "narrow.pgm: is 100x40, not the depth map's 300x120"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"render"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // The output goes last, so a case may begin with either an input or an option.
        arguments.insert(arguments.end(), {"-o", "out.png"});
        SCOPED_TRACE(c.arguments[0] + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        ProgramOutcome outcome = run_convert_in(dir, arguments);
        EXPECT_EQ(outcome.exit_code, c.exit_code);
        // Only exit code 2 points to the help, since reading it would not mend a bad file.
        std::string expected =
            "dotweave-convert: " + c.message + (c.exit_code == 2 ? " (see dotweave-convert --help)" : "");
        // The comparison is exact, so a second message or a warning beside the expected one fails
        // the case.
        EXPECT_EQ(outcome.standard_error, expected + "\n");
        EXPECT_EQ(read_file(dir + "/out.png"), "the old picture");
    }
    // Checked once after all the cases: the eight entries from SetUp and out.png, and nothing
    // else. A temporary file or a mask left by any of the failed runs would appear here.
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"cut.pgm", "cut.png", "depth.pgm", "empty.pgm", "fifo",
                                                       "huge.pgm", "narrow.pgm", "notes.txt", "out.png"}));
}

// A tile that does not go into the far separation a whole number of times is said to show
// seams, and --pattern-fit makes it fit; a mask is written beside the picture, never over an
// input.
TEST_F(RenderProgram, TilesThatDoNotFitAreToldAndMasksWritten) {
    // The 300 dot map serves as its own tile: 300 * 0.5 = 150, and 120 / 150 is not a whole
    // number. This is only a warning, so the picture is still made and the exit code is 0.
    ProgramOutcome outcome = run_convert_in(dir, {"render", "depth.pgm", "-o", "out.png", "--pattern", "depth.pgm",
                                                  "--pattern-scale", "0.5", "--seed", "1"});
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.standard_error,
              "dotweave-convert: depth.pgm: the tile is 150 dots wide at its scale, which does not go "
              "into the far separation of 120 dots a whole number of times: the far plane shows "
              "seams (--pattern-fit scales the tile to fit)\n");
    // The same tile without a scale of its own, fitted instead: the warning must disappear.
    outcome = run_convert_in(
        dir, {"render", "depth.pgm", "-o", "out.png", "--pattern", "depth.pgm", "--pattern-fit", "--mask", "mask.png"});
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.standard_error, "");
    Picture mask = read_picture(dir + "/mask.png");
    EXPECT_EQ(mask.width, 300);
    EXPECT_EQ(mask.channels, 1);
    // Byte 24 is the bit depth in a PNG header: 8 bytes of signature, 4 of length, 4 of type, then
    // 4 each of width and height come before it. It is read from the raw file because the decoded
    // picture shows only the channel count.
    EXPECT_EQ(read_file(dir + "/mask.png")[24], 1);  // one bit a dot
    // The mask's path is held against the inputs just as the picture's is, and this refusal
    // carries no pointer to the help although the exit code is 2.
    outcome = run_convert_in(dir, {"render", "depth.pgm", "-o", "out.png", "--mask", "depth.pgm"});
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_EQ(outcome.standard_error, "dotweave-convert: depth.pgm: would overwrite the input depth.pgm\n");
}

TEST_F(RenderProgram, CommandLinesThatAreIncomplete) {
    // Here the arguments are the whole command line, the command included, because what is absent
    // from it is what each case tests.
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"render", "-o", "out.png"}, "render needs a depth map"},
        {{"render", "depth.pgm"}, "render needs an output (-o FILE, or -o FOLDER for several depth maps)"},
        {{"render", "depth.pgm", "narrow.pgm", "-o", "-"}, "-o - takes one depth map, not 2"},
        {{"render", "depth.pgm", "-o", "out.png", "--mono"}, "option '--mono' does not belong to the command 'render'"},
    };
    for (const Case& c : cases) {
        ProgramOutcome outcome = run_convert_in(dir, c.arguments);
        EXPECT_EQ(outcome.exit_code, 2) << c.message;
        EXPECT_EQ(outcome.standard_error, "dotweave-convert: " + c.message + " (see dotweave-convert --help)\n");
    }
}

// Covers outputs refused before writing, by folder, by permission or by being an input, and then
// one that fails during the write itself.
TEST_F(RenderProgram, AnOutputThatCannotBeWrittenIsTold) {
    write_file(dir + "/locked.png", "kept");
    // The mode changes only after the content is in place, as the file could not normally be
    // written afterwards.
    chmod((dir + "/locked.png").c_str(), 0444);
    // These cases carry their own -o. One spells the input ./depth.pgm, so comparing the two paths
    // as plain text would miss that they are the same file; another shows that a pattern counts as
    // an input too.
    struct Case {
        std::vector<std::string> arguments;
        int exit_code;
        std::string message;
    } cases[] = {
        {{"depth.pgm", "-o", "no/such/out.png"}, 1, "no/such/out.png: its folder does not exist"},
        {{"depth.pgm", "-o", "locked.png"}, 1, "locked.png: is read-only"},
        {{"depth.pgm", "-o", "./depth.pgm"}, 2, "./depth.pgm: would overwrite the input depth.pgm"},
        {{"depth.pgm", "--pattern", "narrow.pgm", "-o", "narrow.pgm"},
         2,
         "narrow.pgm: would overwrite the input narrow.pgm"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"render"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        ProgramOutcome outcome = run_convert_in(dir, arguments);
        EXPECT_EQ(outcome.exit_code, c.exit_code) << c.message;
        // Only the beginning is compared, so whatever follows the listed message is left open.
        EXPECT_EQ(outcome.standard_error.rfind("dotweave-convert: " + c.message, 0), 0u) << outcome.standard_error;
    }
    EXPECT_EQ(read_file(dir + "/locked.png"), "kept");
    // On Linux, /dev/full accepts being opened and then fails each write as if the disk were full.
    // Systems without it end the test here, with the cases above already checked.
    if (!fs::exists("/dev/full")) return;
    // A shell is needed for the redirections. The cd comes first, so depth.pgm and err.txt are
    // both in the test's folder; the single quotes keep spaces in either path from splitting it.
    std::string command = "cd '" + dir + "' && '" DOTWEAVE_CONVERT "' render depth.pgm -o - >/dev/full 2>err.txt";
    int status = std::system(command.c_str());
    // std::system returns a wait status and not the exit code. WIFEXITED comes first because the
    // code means something only when the program ended by itself; being killed by a signal must
    // fail the test.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(read_file(dir + "/err.txt").rfind("dotweave-convert: standard output: cannot be written", 0), 0u)
        << read_file(dir + "/err.txt");
}

// render --text is depth --text, then render of that depth map: the same dots, and the text
// kept in the Comment so that the picture can be made again.
TEST_F(RenderProgram, TextIsRenderedAsItsDepthMapWouldBe) {
    // Chosen to be awkward in two ways: the apostrophe has to be quoted in the comment, where it
    // appears as '\'', and the two characters after it take three bytes each in UTF-8.
    const std::string text = "It's \xE7\xAB\x8B\xE4\xBD\x93";  // "rittai", solid
    ProgramOutcome outcome = run_convert_in(dir, {"render", "--text", text, "--size", "400x200", "--level", "9",
                                                  "--seed", "5", "--dots", "bw", "-o", "text.png"});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.standard_error;
    EXPECT_EQ(outcome.standard_error, "");
    // The second way to the same picture. The options are shared out between the steps: size and
    // level shape the depth map, while seed and dots belong to the render that follows.
    ASSERT_EQ(run_convert_in(dir, {"depth", "--text", text, "--size", "400x200", "--level", "9", "-o", "depth.png"})
                  .exit_code,
              0);
    ASSERT_EQ(run_convert_in(dir, {"render", "depth.png", "--seed", "5", "--dots", "bw", "-o", "made.png"}).exit_code,
              0);
    // Decoded samples are compared and not the files, because text.png's comment holds the text it
    // was made from.
    Picture from_text = read_picture(dir + "/text.png"), from_map = read_picture(dir + "/made.png");
    EXPECT_EQ(from_text.width, 400);
    EXPECT_TRUE(from_text.samples == from_map.samples);
    // Past ASCII, so in the UTF-8 text chunk.
    EXPECT_NE(read_file(dir + "/text.png")
                  .find("iTXtComment\0\0\0\0\0render --text 'It'\\''s "s + "\xE7\xAB\x8B\xE4\xBD\x93' --level 9 "),
              std::string::npos);

    // The default size, and a folder taking text.png.
    fs::create_directory(dir + "/into");
    // With no --size the picture is 1920 by 1080, and with no input file to name the output after,
    // the program calls it text.png.
    outcome = run_convert_in(dir, {"render", "--text", "Dotweave", "--lines", "-o", "into"});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.standard_error;
    Picture whole = read_picture(dir + "/into/text.png");
    EXPECT_EQ(whole.width, 1920);
    EXPECT_EQ(whole.height, 1080);
}

// The counterpart for --text of the test of bad inputs: text that cannot be drawn gives exit code
// 1, options that do not go together give 2, and the old picture stays in either event.
TEST_F(RenderProgram, TextThatCannotBeRenderedIsRefused) {
    // This is both the output that must survive and, in the case with --pattern, the input that
    // the output would overwrite.
    write_file(dir + "/out.png", "the old picture");
    // Some cases leave out the output or name another one, so here each carries its own -o where
    // it has one.
    struct Case {
        std::vector<std::string> arguments;
        int exit_code;
        std::string message;
    } cases[] = {
        {{"--text", "smile \xF0\x9F\x98\x80", "-o", "out.png"},
         1,
         "--text: the fonts have no U+1F600; nothing written"},
        {{"--text", "", "-o", "out.png"}, 1, "--text: the text has nothing to draw; nothing written"},
        {{"--text", "a", "depth.pgm", "-o", "out.png"}, 2, "render takes depth maps or --text, not both"},
        {{"--text", "a"}, 2, "render needs an output (-o FILE)"},
        {{"depth.pgm", "--level", "3", "-o", "out.png"}, 2, "--level and --lines need --text"},
        {{"depth.pgm", "--lines", "-o", "out.png"}, 2, "--level and --lines need --text"},
        {{"--text", "a", "--level", "16", "-o", "out.png"}, 2, "--level must be a whole number from 1 to 15, not '16'"},
        {{"--text", "a", "--size", "100x50", "-o", "out.png"},
         2,
         "--size 100x50 is not wider than the far separation (120 dots)"},
        {{"--text", "a", "--pattern", "out.png", "-o", "out.png"}, 2, "out.png: would overwrite the input out.png"},
        {{"--text", "a", "-o", "no/such/out.png"}, 1, "no/such/out.png: its folder does not exist"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"render"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        SCOPED_TRACE(c.message);
        ProgramOutcome outcome = run_convert_in(dir, arguments);
        EXPECT_EQ(outcome.exit_code, c.exit_code);
        std::string expected =
            "dotweave-convert: " + c.message + (c.exit_code == 2 ? " (see dotweave-convert --help)" : "");
        // The refusal to overwrite an input has exit code 2 but no pointer to the help, so the
        // hint is dropped for that one case, known by its third argument. The size is tested first
        // because the shortest case has only two arguments.
        if (c.arguments.size() > 2 && c.arguments[2] == "--pattern") expected = "dotweave-convert: " + c.message;
        EXPECT_EQ(outcome.standard_error, expected + "\n");
        // Holds for every case, including those whose output is missing or lies elsewhere.
        EXPECT_EQ(read_file(dir + "/out.png"), "the old picture");
    }
}

}  // namespace
