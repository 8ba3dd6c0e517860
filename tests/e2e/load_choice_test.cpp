/*
 * Runs the program with key scripts in a temporary directory holding the picture set PIC and
 * checks what loading it leaves behind. Each test fills a directory, hands it to run_keys and,
 * once the run is over, queries the snapshots that the script named with snap. The settings file
 * PIC.RDS is read back from the same directory, because it shows which conditions the program
 * ended up with.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "main_menu_screen.h"
#include "program_run.h"
#include "settings_samples.h"

namespace {

namespace fs = std::filesystem;

// "L/", the set whose name begins with P in the file selector, and yes to loading it.
constexpr const char* load_pic = "Enter \"P\" Enter Up Enter ";

// The two samples differ in all four values, so a file equal to one cannot be mistaken for the
// other. This one is also the result expected when a picture's own file is bad.
const std::string default_settings = settings_text(0, 1, 1, 1);
const std::string reversed_settings = settings_text(15, -1, 0, 0);

// Each plane is 32000 zero bytes, one bit for each of 640 x 400 dots (256000 / 8). Passing false
// leaves out PIC.R1 alone, which gives the missing-plane case.
std::string picture_directory(bool with_red_plane = true) {
    const std::string directory = make_temp_dir();
    for (const char* extension : {".B1", ".R1", ".G1", ".E1"}) {
        // The conversion to std::string makes this compare the text; two const char pointers would
        // be compared by address.
        if (with_red_plane || std::string(extension) != ".R1")
            write_file(directory + "/PIC" + extension, std::string(32000, '\0'));
    }
    return directory;
}

// The first snapshot is taken while the program waits after loading, and Space ends that wait.
TEST(LoadChoice, ThePictureShowsInFullBrightnessThenTheMenuComesBackOnLoad) {
    const std::string directory = picture_directory();
    auto result = run_keys(std::string(load_pic) + "snap pause Space snap menu", {}, directory);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.state("pause", "palette"), "normal");
    EXPECT_EQ(result.state("pause", "visual_page"), "0");
    EXPECT_EQ(no_window_differences(result, "pause"), "") << "no window over the picture";
    EXPECT_EQ(main_menu_differences(result, "menu", 0), "");
    EXPECT_EQ(result.state("menu", "bells"), "0");
}

struct SettingsCase {
    const char* name;
    const char* default_file;  // @DEFAULT.RDS, or nullptr for none
    const char* picture_file;  // PIC.RDS before the run, or nullptr for none
    std::string expected;      // PIC.RDS after loading and making
};

// Making writes the conditions in use to the picture's file, so the file shows what the load gave.
TEST(LoadChoice, ThePicturesSettingsFileIsReadOrGetsTheConditionsInUse) {
    // Puts 16 in place of the first character, one above the 15 in the reversed sample.
    const std::string out_of_range = settings_text(0, 1, 1, 1).replace(0, 1, "16");
    // The kept part starts like the reversed set, so a value taken from it before the early end
    // would show in the result.
    const std::string short_file = settings_text(15, -1, 0, 0).substr(0, 20);
    const SettingsCase cases[] = {
        {"none: the start-up conditions", reversed_settings.c_str(), nullptr, reversed_settings},
        {"its own conditions", nullptr, reversed_settings.c_str(), reversed_settings},
        {"its own over the start-up ones", default_settings.c_str(), reversed_settings.c_str(), reversed_settings},
        {"out of range: the defaults", reversed_settings.c_str(), out_of_range.c_str(), default_settings},
        {"ends early: the defaults", reversed_settings.c_str(), short_file.c_str(), default_settings},
    };
    // For the two bad files the start-up file holds the reversed set, so expecting the defaults
    // proves that the program does not fall back to the start-up conditions.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string directory = picture_directory();
        if (c.default_file) write_file(directory + "/@DEFAULT.RDS", c.default_file);
        if (c.picture_file) write_file(directory + "/PIC.RDS", c.picture_file);
        auto result = run_keys(std::string(load_pic) + "Space Down Enter snap made", {}, directory);
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.state("made", "visual_page"), "1");
        EXPECT_EQ(result.state("made", "bells"), "0");
        EXPECT_EQ(read_file(directory + "/PIC.RDS"), c.expected);
        EXPECT_EQ(fs::exists(directory + "/@DEFAULT.RDS"), c.default_file != nullptr)
            << "with a picture loaded, its own file is the one written";
    }
}

// The script stops after the yes, so it is loading, not making, that must have written PIC.RDS.
TEST(LoadChoice, LoadingAloneGivesAPictureWithoutSettingsItsFile) {
    const std::string directory = picture_directory();
    write_file(directory + "/@DEFAULT.RDS", reversed_settings);
    auto result = run_keys(load_pic, {}, directory);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(read_file(directory + "/PIC.RDS"), reversed_settings);
}

TEST(LoadChoice, AMissingPlaneIsNamedAndThePictureStillCountsAsLoaded) {
    const std::string directory = picture_directory(false);
    auto result =
        run_keys(std::string(load_pic) + "snap error Enter snap pause Space Down Enter snap made", {}, directory);
    EXPECT_EQ(result.exit_code, 0);
    const std::string message = text_at(result, "error", 11, 0);
    const std::string tail = utf8(u8"\\PIC.R1がみつかりません");
    // Without this stop, a shorter message would make the subtraction below wrap round and substr
    // throw.
    ASSERT_GE(message.size(), tail.size());
    EXPECT_EQ(message.substr(message.size() - tail.size()), tail);
    EXPECT_NE(message.find(" A:\\"), std::string::npos) << "the full name, with its drive: " << message;
    EXPECT_EQ(result.state("error", "bells"), "1");
    EXPECT_EQ(result.state("pause", "palette"), "normal");
    EXPECT_EQ(no_window_differences(result, "pause"), "");
    EXPECT_EQ(result.state("made", "visual_page"), "1") << "no error 8: the picture counts as loaded";
    // The bell count runs on through the whole run, so 1 here means that making added no bell to
    // the one for the missing plane.
    EXPECT_EQ(result.state("made", "bells"), "1");
}

// The set is there but never chosen, so no PIC.RDS may appear.
TEST(LoadChoice, LeavingTheFileSelectorBringsTheMenuBackWithoutAPause) {
    auto result = run_keys("Enter Esc snap back", {}, picture_directory());
    EXPECT_EQ(main_menu_differences(result, "back", 0), "");
    EXPECT_EQ(result.state("back", "palette"), "dimmed");
    EXPECT_FALSE(fs::exists(result.working_directory + "/PIC.RDS"));
}

}  // namespace
