// Faults under the running program: a disk that fills, files that cannot be replaced, a
// drive or directory taken away while the file selector shows it, a settings file that
// is a directory. Each gives its message, keeps the old files whole, and the program goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "child_program.h"
#include "robustness_support.h"

namespace {

namespace fs = std::filesystem;

const char* const extensions[] = {".B1", ".R1", ".G1", ".E1"};

std::string old_plane(const char* extension) { return std::string("old plane ") + extension; }

void write_old_set(const std::string& directory) {
    for (const char* e : extensions) write_file(directory + "/OUT" + e, old_plane(e));
}

// The picture on the screen at start-up ("-n"), in a directory of its own.
ProgramRun run_on_screen_picture(const std::string& keys, const std::string& directory) {
    std::string pictures = make_temp_dir();
    ::chmod(pictures.c_str(), 0755);
    write_plane_set(pictures + "/SCREEN", disc_picture);
    ProgramRun run;
    run.keys = keys;
    run.arguments = {"-n"};
    run.environment = {{"DOTWEAVE_SCREEN", pictures + "/SCREEN"}};
    run.working_directory = directory;
    return run;
}

// Make, end the pause, save as OUT over the old set (two questions), snap the error, close
// it, end the pause, snap the menu; then save as NEW and snap the pause after it.
constexpr const char* save_twice = R"(
    "M" Enter Space
    "S" Enter "OUT" Enter "Y" Enter "Y" Enter
    snap error Enter
    Space snap menu
    "S" Enter "NEW" Enter "Y" Enter
    snap after
)";

TEST(Faults, SaveThatFailsNamesThePlaneKeepsTheOldSetAndTheProgramGoesOn) {
    struct Case {
        const char* what;
        std::function<void(const std::string& directory)> block;
        long file_size_limit;
        const char8_t* message;
        bool disk_full;  // the second save fails too
    };
    const Case cases[] = {
        {"the disk fills part way through the first plane", nullptr, 20000, u8" OUT.B1をセーブできません ", true},
        {"a read-only plane file", [](const std::string& d) { ::chmod((d + "/OUT.R1").c_str(), 0444); }, 0,
         u8" OUT.R1をセーブできません ", false},
        {"a directory where a plane file should be",
         [](const std::string& d) {
             fs::remove(d + "/OUT.E1");
             write_file(d + "/OUT.E1/KEEP", "kept");
         },
         0, u8" OUT.E1をセーブできません ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string directory = make_temp_dir();
        write_old_set(directory);
        if (c.block) c.block(directory);
        std::set<std::string> before = listing(directory);

        ChildProgram program;
        program.run = run_on_screen_picture(save_twice, directory);
        program.file_size_limit = c.file_size_limit;
        ChildOutcome outcome = run_child(program);
        const ProgramResult& result = outcome.result;
        EXPECT_EQ(result.exit_code, 0) << result.standard_error;

        EXPECT_TRUE(snapshot_shows(result, "error", c.message)) << result.snapshot("error");
        EXPECT_TRUE(snapshot_shows(result, "error", u8"エラー"));
        EXPECT_TRUE(shows_main_menu(result, "menu")) << result.snapshot("menu");
        for (const char* e : extensions) {
            if (fs::is_regular_file(directory + "/OUT" + e)) {
                EXPECT_EQ(read_file(directory + "/OUT" + e), old_plane(e)) << e;
            }
        }
        if (fs::is_directory(directory + "/OUT.E1")) {
            EXPECT_EQ(read_file(directory + "/OUT.E1/KEEP"), "kept");
        }

        std::set<std::string> expected = before;
        expected.insert("@DEFAULT.RDS");  // making writes the conditions in use
        if (c.disk_full) {
            EXPECT_TRUE(snapshot_shows(result, "after", u8" NEW.B1をセーブできません "));
        } else {
            EXPECT_FALSE(snapshot_shows(result, "after", u8"エラー")) << "the second save works";
            for (const char* e : extensions) {
                expected.insert(std::string("NEW") + e);
                EXPECT_EQ(fs::file_size(directory + "/NEW" + e), 32000u) << e;
            }
        }
        EXPECT_EQ(listing(directory), expected) << "nothing is left beside the files";
    }
}

// Files that may be written in a folder that takes no new ones: the set is written where it
// is, as a plain overwrite would; a plane that is not there cannot be, and nothing is written.
TEST(Faults, AFolderThatTakesNoNewFilesHasItsSetWrittenWhereItIs) {
    struct Case {
        const char* what;
        const char* missing;  // a plane of the old set that is not there
    };
    for (const Case& c : {Case{"the whole set there", nullptr}, Case{"no .E1", ".E1"}}) {
        SCOPED_TRACE(c.what);
        std::string directory = make_temp_dir();
        write_old_set(directory);
        if (c.missing) fs::remove(directory + "/OUT" + c.missing);
        write_file(directory + "/@DEFAULT.RDS", "old conditions");
        for (const auto& entry : fs::directory_iterator(directory)) ::chmod(entry.path().c_str(), 0666);
        ::chmod(directory.c_str(), 0555);
        const std::set<std::string> before = listing(directory);

        ChildProgram program;
        // An error box is closed before the second save.
        program.run = run_on_screen_picture(
            std::string(R"("M" Enter Space "S" Enter "OUT" Enter "Y" Enter "Y" Enter)") + " snap saved " +
                (c.missing ? "Enter Space " : "") + R"("S" Enter "NEW" Enter "Y" Enter snap new)",
            directory);
        program.unprivileged = true;
        ChildOutcome outcome = run_child(program);
        const ProgramResult& result = outcome.result;
        EXPECT_EQ(result.exit_code, 0) << result.standard_error;
        EXPECT_EQ(listing(directory), before) << "no file is made";
        EXPECT_EQ(fs::file_size(directory + "/@DEFAULT.RDS"), 60u) << "making wrote the conditions in use";
        if (c.missing) {
            EXPECT_TRUE(snapshot_shows(result, "saved", u8" OUT.E1をセーブできません ")) << result.snapshot("saved");
            for (const char* e : {".B1", ".R1", ".G1"}) EXPECT_EQ(read_file(directory + "/OUT" + e), old_plane(e)) << e;
        } else {
            EXPECT_FALSE(snapshot_shows(result, "saved", u8"エラー")) << result.snapshot("saved");
            for (const char* e : extensions) EXPECT_EQ(fs::file_size(directory + "/OUT" + e), 32000u) << e;
        }
        EXPECT_TRUE(snapshot_shows(result, "new", u8" NEW.B1をセーブできません ")) << result.snapshot("new");
        ::chmod(directory.c_str(), 0755);
    }
}

// Snapshot "shown" is the file selector; the program is held there while `remove` takes
// something away, and then reads the rest of the keys.
struct SelectorCase {
    const char* what;
    const char* keys;
    const char* working_subdirectory;  // under drive A's directory
    std::function<void(const std::string& drive_a, const std::string& drive_b)> remove;
    std::function<void(const ProgramResult&)> check;
};

TEST(Faults, DriveOrDirectoryRemovedWhileTheFileSelectorShowsIt) {
    // Drive A lists SUB\, [A:], [B:].
    const SelectorCase cases[] = {
        {"the drive shown is removed, then its picture chosen",
         R"("L" Enter Right Right Enter snap shown "P" Enter Up Enter snap error Enter Space snap menu)", "",
         [](const std::string&, const std::string& b) { fs::remove_all(b); },
         [](const ProgramResult& r) {
             EXPECT_TRUE(snapshot_shows(r, "shown", u8"PIC.B1")) << r.snapshot("shown");
             EXPECT_TRUE(snapshot_shows(r, "error", u8" B:\\PIC.B1がみつかりません ")) << r.snapshot("error");
             EXPECT_TRUE(shows_main_menu(r, "menu")) << r.snapshot("menu");
         }},
        {"a drive listed is removed, then chosen",
         R"("L" Enter snap shown Right Right Enter snap error Enter snap list Esc snap menu)", "",
         [](const std::string&, const std::string& b) { fs::remove_all(b); },
         [](const ProgramResult& r) {
             EXPECT_TRUE(snapshot_shows(r, "error", u8" ドライブ B: の準備ができていません ")) << r.snapshot("error");
             EXPECT_TRUE(snapshot_shows(r, "list", u8"[B:]")) << r.snapshot("list");
             EXPECT_FALSE(snapshot_shows(r, "list", u8"エラー"));
             EXPECT_TRUE(shows_main_menu(r, "menu")) << r.snapshot("menu");
         }},
        {"the directory shown is removed, then a directory in it chosen",
         R"("L" Enter snap shown "I" Enter snap relisted Esc snap menu "L" Enter snap again Esc snap back)", "SUB",
         [](const std::string& a, const std::string&) { fs::remove_all(a + "/SUB"); },
         [](const ProgramResult& r) {
             EXPECT_TRUE(snapshot_shows(r, "shown", u8"INNER\\")) << r.snapshot("shown");
             EXPECT_TRUE(snapshot_shows(r, "relisted", u8"No files")) << r.snapshot("relisted");
             EXPECT_FALSE(snapshot_shows(r, "relisted", u8"INNER\\"));
             EXPECT_FALSE(snapshot_shows(r, "relisted", u8"エラー"));
             EXPECT_TRUE(shows_main_menu(r, "menu")) << r.snapshot("menu");
             EXPECT_TRUE(snapshot_shows(r, "again", u8"[A:]")) << r.snapshot("again");
             EXPECT_TRUE(shows_main_menu(r, "back")) << r.snapshot("back");
         }},
    };
    for (const SelectorCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string drive_a = make_temp_dir();
        std::string drive_b = make_temp_dir();
        write_plane_set(drive_b + "/PIC", disc_picture);
        write_plane_set(drive_a + "/SUB/PIC", rings_picture);
        fs::create_directories(drive_a + "/SUB/INNER");

        ChildProgram program;
        program.run.keys = c.keys;
        program.run.environment = {{"DOTWEAVE_DRIVES", "A=" + drive_a + ";B=" + drive_b}};
        program.run.working_directory = drive_a + "/" + c.working_subdirectory;
        program.hold_at = "shown";
        program.while_held = [&](int) { c.remove(drive_a, drive_b); };
        ChildOutcome outcome = run_child(program);
        ASSERT_TRUE(outcome.held) << "the program never reached the file selector";
        EXPECT_EQ(outcome.result.exit_code, 0) << outcome.result.standard_error;
        c.check(outcome.result);
    }
}

TEST(Faults, SettingsFileThatIsADirectory) {
    // At start-up: the defaults; leaving the conditions screen with yes: error 4 naming
    // the settings file; making still works and says nothing.
    std::string directory = make_temp_dir();
    write_file(directory + "/@DEFAULT.RDS/KEEP", "kept");
    ChildProgram program;
    program.run = run_on_screen_picture(R"(
        "O" Enter snap screen
        "M" Enter Esc "Y" Enter
        snap error Enter
        Space snap menu
        "M" Enter snap made
    )",
                                        directory);
    ChildOutcome outcome = run_child(program);
    const ProgramResult& r = outcome.result;
    EXPECT_EQ(r.exit_code, 0) << r.standard_error;
    EXPECT_TRUE(snapshot_shows(r, "screen", u8"現在値 = 16階層/COLOR/･･")) << "the defaults: " << r.snapshot("screen");
    EXPECT_TRUE(snapshot_shows(r, "error", u8" 階層設定情報ファイルをセーブできません ")) << r.snapshot("error");
    EXPECT_TRUE(shows_main_menu(r, "menu")) << r.snapshot("menu");
    EXPECT_EQ(r.state("made", "visual_page"), "1");
    EXPECT_EQ(r.state("made", "bells"), "1") << "only the one error was shown";
    EXPECT_FALSE(snapshot_shows(r, "made", u8"エラー"));
    EXPECT_EQ(read_file(directory + "/@DEFAULT.RDS/KEEP"), "kept");
    EXPECT_EQ(listing(directory), (std::set<std::string>{"@DEFAULT.RDS"}));
}

TEST(Faults, PicturesSettingsFileThatIsADirectory) {
    // Loading cannot give the picture a settings file; that is not reported, and making works.
    std::string directory = make_temp_dir();
    write_plane_set(directory + "/PIC", pyramid_picture);
    write_file(directory + "/PIC.RDS/KEEP", "kept");
    ChildProgram program;
    program.run.keys = R"("L" Enter "P" Enter Up Enter snap pause Space "M" Enter snap made)";
    program.run.working_directory = directory;
    ChildOutcome outcome = run_child(program);
    const ProgramResult& r = outcome.result;
    EXPECT_EQ(r.exit_code, 0) << r.standard_error;
    EXPECT_EQ(r.state("pause", "visual_page"), "0");
    EXPECT_EQ(r.state("made", "visual_page"), "1");
    EXPECT_EQ(r.state("made", "bells"), "0");
    EXPECT_EQ(read_file(directory + "/PIC.RDS/KEEP"), "kept");
}

}  // namespace
