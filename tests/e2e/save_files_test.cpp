// Saving through the real program where the disk is not a fresh folder: sets that are partly
// there, names DOS could not make, files that lie beside the set or are links, permission
// bits, and settings files that are not what they seem.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "classic/depth_settings.h"
#include "classic/stereogram.h"
#include "picture_planes.h"
#include "platform/machine.h"
#include "program_run.h"
#include "settings_samples.h"
#include "snapshot_text.h"

namespace {

namespace fs = std::filesystem;

// The index p picks the extension and the plane together, so this order has to match the order of
// the planes in the vectors.
const char* const extensions[] = {".B1", ".R1", ".G1", ".E1"};

using Picture = IndexPicture;

// A disc of index 13 with radius 110 about (320, 200), over upright bands 64 pixels wide. At (130,
// 0) the squared distance 36100 + 40000 is above 12100, so the band gives 130 / 64 = 2.
int source_index(int x, int y) {
    int dx = x - 320, dy = y - 200;
    return dx * dx + dy * dy < 110 * 110 ? 13 : (x / 64) % 16;
}

// Differs from source_index, so planes of the two pictures can be told apart: at (320, 200) it
// gives (13 + 5) % 16 = 2, where the disc gives 13.
int other_index(int x, int y) { return (x / 24 + y / 40) % 16; }

std::vector<std::string> source_planes(Picture picture = source_index) { return planes_of(picture); }

// The planes the generator makes of the source under `settings`, in this process.
std::vector<std::string> expected_stereogram(const DepthSettings& settings = DepthSettings{},
                                             Picture picture = source_index) {
    return generated_stereogram(picture, settings);
}

std::set<std::string> listing(const std::string& directory) { return folder_listing(directory); }

// Follows links and keeps the twelve permission bits, without the file type. A failed stat gives
// 0, which equals none of the modes expected below, so a missing file shows up as a mismatch.
mode_t permissions(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Looks at one row at a time, so the text must lie within a single row; a snapshot without rows
// gives false.
bool shows(const ProgramResult& result, const std::string& snap, const std::string& text) {
    for (const std::string& row : result.text_rows(snap)) {
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
}

// Keeps the working directory with the result, because the files are checked after the program has
// ended.
struct PictureRun {
    ProgramResult result;
    std::string directory;
};

// "-n" on the picture SOURCE in `pictures`, working in `directory`.
PictureRun run_in(const std::string& directory, const std::string& keys, const std::string& pictures) {
    ProgramRun program;
    program.keys = keys;
    program.arguments = {"-n"};
    // The variable holds the base path without an extension; the four plane files must exist under
    // it before the run.
    program.environment = {{"DOTWEAVE_SCREEN", pictures + "/SOURCE"}};
    program.working_directory = directory;
    return {run_program(program), directory};
}

// "-n" on the source picture, in a folder that `prepare` fills first.
PictureRun run_on_picture(const std::string& keys, const std::function<void(const std::string&)>& prepare = {},
                          Picture picture = source_index) {
    // The source planes get a folder of their own, so a listing of the working directory shows
    // only what `prepare` and the program put there.
    std::string pictures = make_temp_dir();
    std::vector<std::string> planes = source_planes(picture);
    for (int p = 0; p < 4; ++p) write_file(pictures + "/SOURCE" + extensions[p], planes[p]);
    PictureRun run;
    run.directory = make_temp_dir();
    if (prepare) prepare(run.directory);
    return run_in(run.directory, keys, pictures);
}

// Make, end the pause, and ask to save under `name`.
std::string save_as(const std::string& name) {
    // Quotes and backslashes are escaped because the name stands in quotes in the key script:
    // DEEP\OK is sent as "DEEP\\OK".
    std::string quoted;
    for (char c : name) quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    // The last "Y" Enter agrees to save. If the set already exists a second question follows, and
    // the caller appends the answer to it.
    return "\"M\" Enter Space \"S\" Enter \"" + quoted + "\" Enter \"Y\" Enter ";
}

void expect_saved(const std::string& directory, const std::string& base,
                  const std::vector<std::string>& expected = expected_stereogram()) {
    for (int p = 0; p < 4; ++p) {
        // Comparing inside EXPECT_TRUE makes a failure print the file name rather than two whole
        // planes of binary data.
        EXPECT_TRUE(read_file(directory + "/" + base + extensions[p]) == expected[p]) << base << extensions[p];
    }
}

TEST(SaveFiles, AnyPlaneOfTheSetBeingThereAsksBeforeItIsReplaced) {
    // None of these sets has a .B1 file, so a check of the first plane alone would miss them all.
    // Two use lower-case extensions, which must count as the same names.
    const std::vector<std::vector<const char*>> present{{".R1", ".G1", ".E1"}, {".r1"}, {".G1"}, {".e1"}};
    for (const std::vector<const char*>& planes : present) {
        SCOPED_TRACE(planes.front());
        PictureRun run = run_on_picture(save_as("OUT") + "snap question \"N\" Enter", [&](const std::string& d) {
            for (const char* extension : planes) write_file(d + "/OUT" + extension, "old");
        });
        EXPECT_EQ(run.result.exit_code, 0);
        EXPECT_TRUE(shows(run.result, "question", utf8(u8"OUTは既に存在します,上書しますか?")));
        for (const char* extension : planes) EXPECT_EQ(read_file(run.directory + "/OUT" + extension), "old");
        EXPECT_EQ(listing(run.directory).size(), planes.size() + 1) << "only @DEFAULT.RDS besides";
    }
}

// As DOS would: the first plane's name in the message, and nothing written anywhere.
TEST(SaveFiles, NamesNoDosPathCanHoldAreRefusedWithErrorFour) {
    // "A:" and "DEEP\" leave no name in front of ".B1"; the others contain wildcards, redirection
    // signs, quotes or blanks.
    for (const std::string name : {"A:", "DEEP\\", "*", "OU?", "<", ">", "|", "\"Q\"", "MY PIC", " "}) {
        SCOPED_TRACE(name);
        PictureRun run = run_on_picture(save_as(name) + "snap error Enter",
                                        [](const std::string& d) { fs::create_directory(d + "/DEEP"); });
        EXPECT_EQ(run.result.exit_code, 0);
        EXPECT_TRUE(shows(run.result, "error", " " + name + ".B1" + utf8(u8"をセーブできません ")));
        // The settings file is there because making writes it before the save is tried; the
        // refused save itself adds nothing.
        EXPECT_EQ(listing(run.directory), (std::set<std::string>{"@DEFAULT.RDS", "DEEP"}));
        EXPECT_TRUE(fs::is_empty(run.directory + "/DEEP"));
    }
    // A backslash with a name after it is accepted, and the set lands in the host folder DEEP as
    // OK.B1 and so on.
    PictureRun run = run_on_picture(save_as("DEEP\\OK") + "snap after",
                                    [](const std::string& d) { fs::create_directory(d + "/DEEP"); });
    expect_saved(run.directory + "/DEEP", "OK");
}

// Files a user keeps under the names saves once wrote to first, read-only or a folder, are
// neither replaced nor in the way.
TEST(SaveFiles, FilesNamedLikeTemporaryOnesAreLeftAlone) {
    PictureRun run = run_on_picture(save_as("OUT") + "snap after", [](const std::string& d) {
        write_file(d + "/@DEFAULT.$RD", "my notes");
        write_file(d + "/OUT.$B1", "mine");
        ::chmod((d + "/OUT.$B1").c_str(), 0444);
        fs::create_directory(d + "/OUT.$E1");
    });
    EXPECT_EQ(run.result.exit_code, 0);
    // The message is searched for without a file name, so a failure on any plane would be found.
    EXPECT_FALSE(shows(run.result, "after", utf8(u8"セーブできません")));
    expect_saved(run.directory, "OUT");
    EXPECT_EQ(read_file(run.directory + "/@DEFAULT.$RD"), "my notes");
    EXPECT_EQ(read_file(run.directory + "/OUT.$B1"), "mine");
    EXPECT_TRUE(fs::is_directory(run.directory + "/OUT.$E1"));
    EXPECT_EQ(listing(run.directory), (std::set<std::string>{"@DEFAULT.RDS", "@DEFAULT.$RD", "OUT.$B1", "OUT.$E1",
                                                             "OUT.B1", "OUT.R1", "OUT.G1", "OUT.E1"}));
}

TEST(SaveFiles, LinksAreWrittenThroughAndPermissionBitsKept) {
    const std::string elsewhere = make_temp_dir();
    // These settings differ from the defaults, so the planes show whether the program read them
    // through the link.
    write_file(elsewhere + "/shared.RDS", settings_text(reversed_mono_settings()));
    write_file(elsewhere + "/OUT.G1", "old");
    // One mode per plane, so swapped or reset bits are noticed. The entry at index 2 goes unused
    // because OUT.G1 is a link.
    const mode_t bits[] = {0600, 0640, 0604, 0660};
    PictureRun run = run_on_picture(save_as("OUT") + "\"Y\" Enter snap after", [&](const std::string& d) {
        fs::create_symlink(elsewhere + "/shared.RDS", d + "/@DEFAULT.RDS");
        for (int p = 0; p < 4; ++p) {
            if (p == 2) {
                // A relative target is resolved from the folder that holds the link, so this one
                // works only while both temporary folders have the same parent.
                fs::create_symlink("../" + fs::path(elsewhere).filename().string() + "/OUT.G1", d + "/OUT.G1");
                continue;
            }
            write_file(d + "/OUT" + extensions[p], "old");
            ::chmod((d + "/OUT" + extensions[p]).c_str(), bits[p]);
        }
    });
    EXPECT_EQ(run.result.exit_code, 0);
    EXPECT_TRUE(fs::is_symlink(run.directory + "/@DEFAULT.RDS"));
    EXPECT_TRUE(fs::is_symlink(run.directory + "/OUT.G1"));
    EXPECT_EQ(read_file(elsewhere + "/shared.RDS"), settings_text(reversed_mono_settings()))
        << "made with the linked file's conditions, and written back through the link";
    expect_saved(run.directory, "OUT", expected_stereogram(reversed_mono_settings()));
    for (int p : {0, 1, 3}) EXPECT_EQ(permissions(run.directory + "/OUT" + extensions[p]), bits[p]) << extensions[p];
    // Nothing but the two targets may remain here: a temporary file left beside a link's target
    // would show up in this listing.
    EXPECT_EQ(listing(elsewhere), (std::set<std::string>{"shared.RDS", "OUT.G1"}));
}

// Two programs saving one set over and over, each its own picture: the set ends as one of
// them, whole, neither save fails, and nothing is left beside it.
TEST(SaveFiles, TwoProgramsSavingOneSetAtOnce) {
    const std::string directory = make_temp_dir();
    const std::vector<std::string> theirs = expected_stereogram(DepthSettings{}, other_index);
    for (int p = 0; p < 4; ++p) write_file(directory + "/OUT" + extensions[p], theirs[p]);  // every save asks twice
    std::string keys = "\"M\" Enter Space\n";
    for (int i = 0; i < 15; ++i) keys += "\"S\" Enter \"OUT\" Enter \"Y\" Enter \"Y\" Enter Space\n";
    keys += "snap end\n";
    const Picture pictures[] = {source_index, other_index};
    PictureRun runs[2];
    std::thread other([&] {
        std::string folder = make_temp_dir();
        std::vector<std::string> planes = source_planes(pictures[1]);
        for (int p = 0; p < 4; ++p) write_file(folder + "/SOURCE" + extensions[p], planes[p]);
        runs[1] = run_in(directory, keys, folder);
    });
    std::string folder = make_temp_dir();
    std::vector<std::string> planes = source_planes(pictures[0]);
    for (int p = 0; p < 4; ++p) write_file(folder + "/SOURCE" + extensions[p], planes[p]);
    runs[0] = run_in(directory, keys, folder);
    other.join();
    for (const PictureRun& run : runs) {
        EXPECT_EQ(run.result.exit_code, 0);
        EXPECT_EQ(run.result.state("end", "bells"), "0") << "no save failed";
    }
    std::vector<std::string> saved;
    for (int p = 0; p < 4; ++p) saved.push_back(read_file(directory + "/OUT" + extensions[p]));
    EXPECT_TRUE(saved == expected_stereogram() || saved == theirs) << "the set is one program's picture, whole";
    EXPECT_EQ(listing(directory), (std::set<std::string>{"@DEFAULT.RDS", "OUT.B1", "OUT.R1", "OUT.G1", "OUT.E1"}));
}

// What "@DEFAULT.RDS" holds decides the conditions the stereogram is made under, and "M"
// writes them over the file: a stored file read as the defaults is lost.
TEST(SaveFiles, SettingsFilesAreReadUpToTheirEighteenthLineOrFirstCtrlZAndNotTextGivesTheDefaults) {
    const std::string reversed = settings_text(reversed_mono_settings());
    std::string long_line = reversed;
    long_line.replace(0, 2, "15" + std::string(77, ' '));  // 79 characters before the line end
    std::string with_nul = reversed;
    with_nul.insert(with_nul.find("\r\n"), std::string("\0", 1));
    std::string with_escape = reversed;
    with_escape.insert(with_escape.find("\r\n"), "\x1b[2J");
    // A megabyte of noise whose lines never begin with a number, so each would read as 0.
    std::string noise;
    for (unsigned i = 0, x = 2718; i < (1u << 20); ++i) {
        const char c = static_cast<char>((x = x * 1103515245 + 12345) >> 16);
        noise += std::string_view("0123456789+- \t").find(c) == std::string_view::npos ? c : '\x01';
    }
    // Words and empty lines still read as 0.
    std::string words = reversed;
    words.replace(0, 2, "");
    words.replace(words.find("\r\n10\r\n") + 2, 2, "seven");
    DepthSettings words_read = reversed_mono_settings();
    words_read.layer_palette[0] = 0;
    words_read.layer_palette[5] = 0;
    const std::size_t tenth_line = [&] {
        std::size_t at = 0;
        for (int line = 0; line < 9; ++line) at = reversed.find("\r\n", at) + 2;
        return at;
    }();
    std::string last_value_then_ctrl_z = reversed;
    last_value_then_ctrl_z.replace(last_value_then_ctrl_z.size() - 2, 2, std::string("\x1a\0\x01\x1b", 4));
    struct Case {
        const char* what;
        std::string text;
        DepthSettings expected;
    };
    const Case cases[] = {
        {"a line of 79 characters", long_line, reversed_mono_settings()},
        {"a line of 300 characters", reversed.substr(0, 2) + std::string(298, ' ') + reversed.substr(2),
         reversed_mono_settings()},
        {"a word and an empty line", words, words_read},
        // Bytes no text holds, in the lines that are read.
        {"a NUL after a value", with_nul, DepthSettings{}},
        {"an escape sequence after a value", with_escape, DepthSettings{}},
        {"a megabyte of noise", noise, DepthSettings{}},
        // What follows the eighteenth line is never read.
        {"an escape sequence after the last line", reversed + "\x1b[2J", reversed_mono_settings()},
        {"NUL padding", reversed + std::string(200, '\0'), reversed_mono_settings()},
        {"a form feed", reversed + "\f", reversed_mono_settings()},
        {"a DEL in a trailing word", reversed + "notes\x7f\r\n", reversed_mono_settings()},
        // Ctrl-Z ends the file, wherever it is.
        {"a final Ctrl-Z", reversed + "\x1a", reversed_mono_settings()},
        {"Ctrl-Z padding", reversed + std::string(128, '\x1a'), reversed_mono_settings()},
        {"Ctrl-Z then CR LF", reversed + "\x1a\r\n", reversed_mono_settings()},
        {"Ctrl-Z right after the last value", last_value_then_ctrl_z, reversed_mono_settings()},
        {"Ctrl-Z before the tenth line", reversed.substr(0, tenth_line) + "\x1a" + reversed.substr(tenth_line),
         DepthSettings{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureRun run = run_on_picture(save_as("OUT") + "snap after",
                                        [&](const std::string& d) { write_file(d + "/@DEFAULT.RDS", c.text); });
        EXPECT_EQ(run.result.exit_code, 0);
        expect_saved(run.directory, "OUT", expected_stereogram(c.expected));
        EXPECT_EQ(read_file(run.directory + "/@DEFAULT.RDS"), settings_text(c.expected));
    }
}

}  // namespace
