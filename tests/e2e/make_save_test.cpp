// Making and saving through the real program: the conditions it starts with, the
// stereogram it builds from the picture on the screen, and the files it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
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

const char* const extensions[] = {".B1", ".R1", ".G1", ".E1"};

// Depth bands and a raised square, with all 16 indices in use.
int source_index(int x, int y) {
    if (x >= 200 && x < 440 && y >= 100 && y < 300) return 12;
    return (x / 40 + y / 100) % 16;
}

std::vector<std::string> source_planes() { return planes_of(source_index); }

// The planes the generator gives for the source under these conditions, made here in the test's own machine.
std::vector<std::string> expected_stereogram(const DepthSettings& settings) {
    return generated_stereogram(source_index, settings);
}

std::set<std::string> listing(const std::string& directory) { return folder_listing(directory); }

// "-n" with the picture on the screen; make, end the pause, save as OUT.
constexpr const char* make_and_save = "\"M\" Enter Space \"S\" Enter \"OUT\" Enter \"Y\" Enter ";

struct PictureRun {
    ProgramResult result;
    std::string directory;
};

// The program run with "-n" on the source picture, in a directory that `prepare` fills first.
PictureRun run_on_picture(const std::string& keys,
                          const std::function<void(const std::string& directory)>& prepare = {}) {
    std::string base = make_temp_dir();
    std::vector<std::string> planes = source_planes();
    for (int p = 0; p < 4; ++p) write_file(base + "/SOURCE" + extensions[p], planes[p]);
    PictureRun run;
    run.directory = make_temp_dir();
    if (prepare) prepare(run.directory);
    ProgramRun program;
    program.keys = keys;
    program.arguments = {"-n"};
    program.environment = {{"DOTWEAVE_SCREEN", base + "/SOURCE"}};
    program.working_directory = run.directory;
    run.result = run_program(program);
    return run;
}

std::string with_notes(const std::string& text) {
    std::string noted;
    for (char c : text) noted += c == '\r' ? std::string(" # note\r") : std::string(1, c);
    return noted;
}

void write_old_set(const std::string& directory, const char* base) {
    for (const char* ext : extensions) write_file(directory + "/" + base + ext, std::string("old ") + ext);
}

TEST(MakeAndSave, StartsWithTheDefaultSettingsFileAndSavesWhatTheGeneratorMakes) {
    struct Case {
        const char* what;
        std::string text;  // "@DEFAULT.RDS", none when empty
        DepthSettings expected;
    };
    const Case cases[] = {
        {"no settings file", "", DepthSettings{}},
        {"settings with notes after the numbers", with_notes(settings_text(reversed_mono_settings())),
         reversed_mono_settings()},
        {"a value out of range", "16\r\n" + settings_text(reversed_mono_settings()).substr(4), DepthSettings{}},
        {"too short", settings_text(reversed_mono_settings()).substr(0, 50), DepthSettings{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureRun run = run_on_picture(make_and_save, [&c](const std::string& directory) {
            if (!c.text.empty()) write_file(directory + "/@DEFAULT.RDS", c.text);
        });
        EXPECT_EQ(run.result.exit_code, 0);
        std::vector<std::string> expected = expected_stereogram(c.expected);
        for (int p = 0; p < 4; ++p) {
            std::string saved = read_file(run.directory + "/OUT" + extensions[p]);
            EXPECT_EQ(saved.size(), 32000u) << extensions[p];
            EXPECT_TRUE(saved == expected[p]) << extensions[p] << " differs from the generator's page 1";
        }
        EXPECT_EQ(read_file(run.directory + "/@DEFAULT.RDS"), settings_text(c.expected))
            << "making writes the conditions in use";
        EXPECT_EQ(listing(run.directory),
                  (std::set<std::string>{"@DEFAULT.RDS", "OUT.B1", "OUT.R1", "OUT.G1", "OUT.E1"}));
    }
}

// DOS names are case-blind: the old set keeps its names and gets the new planes.
TEST(MakeAndSave, SavingOverAnExistingSetReplacesItsFourFiles) {
    PictureRun run = run_on_picture(std::string(make_and_save) + "\"Y\" Enter",
                                    [](const std::string& directory) { write_old_set(directory, "out"); });
    EXPECT_EQ(run.result.exit_code, 0);
    std::vector<std::string> expected = expected_stereogram(DepthSettings{});
    for (int p = 0; p < 4; ++p) {
        EXPECT_TRUE(read_file(run.directory + "/out" + extensions[p]) == expected[p]) << extensions[p];
    }
    EXPECT_EQ(listing(run.directory), (std::set<std::string>{"@DEFAULT.RDS", "out.B1", "out.R1", "out.G1", "out.E1"}));
}

TEST(MakeAndSave, FailedSaveNamesThePlaneAndKeepsTheOldSet) {
    auto read_only_green = [](const std::string& directory) {
        write_old_set(directory, "OUT");
        ::chmod((directory + "/OUT.G1").c_str(), 0444);
    };
    PictureRun run = run_on_picture(std::string(make_and_save) + "\"Y\" Enter snap error", read_only_green);
    EXPECT_EQ(run.result.exit_code, 0);
    std::vector<std::string> rows = run.result.text_rows("error");
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_NE(rows[11].find(utf8(u8" OUT.G1をセーブできません ")), std::string::npos) << rows[11];
    for (const char* ext : extensions) {
        EXPECT_EQ(read_file(run.directory + "/OUT" + ext), std::string("old ") + ext) << ext;
    }
    EXPECT_EQ(listing(run.directory), (std::set<std::string>{"@DEFAULT.RDS", "OUT.B1", "OUT.R1", "OUT.G1", "OUT.E1"}));
}

}  // namespace
