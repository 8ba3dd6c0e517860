// The companion's outputs as they land on a disk others use too: files beside them, links,
// permission bits, and other programs writing the same sets at the same time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "tool_support.h"

namespace {

namespace fs = std::filesystem;

// In the order planes_of() returns the planes, since the two are matched by position when sets are
// compared.
const char* const extensions[] = {".B1", ".R1", ".G1", ".E1"};

// The mask drops the file type and keeps the permission, set-id and sticky bits. stat() follows
// links, so a link reports its target's bits. A file that cannot be examined gives 0, which none
// of the expected values is.
mode_t permissions(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Colour bands that move on by one every 80 rows and wrap at 16 to stay within four planes. With
// width 40, the dot at (100, 170) is 100 / 40 + 170 / 80 = 2 + 2 = 4. Another width gives another
// picture.
IndexPage stripes(int width) {
    return index_page([width](int x, int y) { return (x / width + y / 80) % 16; });
}

// Two flat levels with a round edge, a picture unlike any of the stripes, so planes from one
// cannot pass for planes of the other.
IndexPage disc() {
    return index_page([](int x, int y) { return (x - 320) * (x - 320) + (y - 200) * (y - 200) < 150 * 150 ? 11 : 1; });
}

// The outputs exist before the runs, with bits and a link of their own, which a save that just put
// a new file in their place would lose.
TEST(ConvertOutputs, AnOutputKeepsItsPermissionBitsAndALinkStaysALink) {
    std::string dir = make_temp_dir();
    std::string elsewhere = make_temp_dir();
    write_plane_set(dir + "/SRC", stripes(40));
    // All different, so bits carried over to the wrong plane are noticed too.
    const mode_t bits[] = {0600, 0640, 0604, 0660};
    for (int p = 0; p < 4; ++p) {
        write_file(dir + "/OUT" + extensions[p], "old");
        ::chmod((dir + "/OUT" + extensions[p]).c_str(), bits[p]);
    }
    write_file(dir + "/private.png", "old");
    ::chmod((dir + "/private.png").c_str(), 0600);
    write_file(elsewhere + "/shared.png", "old");
    // The link leads into another folder. Renaming a finished file onto the link's own name would
    // replace the link and leave shared.png old.
    fs::create_symlink(elsewhere + "/shared.png", dir + "/linked.png");

    // Must come before the `planes` run, which reads private.png; until now that file holds only
    // "old".
    ASSERT_EQ(run_convert({"png", "SRC", "private.png"}, dir).exit_code, 0);
    ASSERT_EQ(run_convert({"png", "SRC", "linked.png"}, dir).exit_code, 0);
    ASSERT_EQ(run_convert({"planes", "private.png", "OUT"}, dir).exit_code, 0);
    for (int p = 0; p < 4; ++p) {
        // One bit for each dot, 640 * 400 / 8 = 32000 bytes, so the three bytes of "old" are gone
        // and the bits checked next belong to the new content.
        EXPECT_EQ(fs::file_size(dir + "/OUT" + extensions[p]), 32000u);
        EXPECT_EQ(permissions(dir + "/OUT" + extensions[p]), bits[p]) << extensions[p];
    }
    EXPECT_EQ(permissions(dir + "/private.png"), 0600u);
    EXPECT_TRUE(png_facts(dir + "/private.png").readable);
    EXPECT_TRUE(fs::is_symlink(dir + "/linked.png"));
    EXPECT_TRUE(png_facts(elsewhere + "/shared.png").readable);
    // Any temporary file made next to the link's target must be gone as well.
    EXPECT_EQ(names_in(elsewhere), std::vector<std::string>{"shared.png"});
}

// Names a save once wrote to first, kept by a user as a read-only file and a folder.
TEST(ConvertOutputs, FilesNamedLikeTemporaryOnesAreLeftAlone) {
    std::string dir = make_temp_dir();
    write_plane_set(dir + "/SRC", stripes(24));
    fs::create_directory(dir + "/out");
    write_file(dir + "/out/SRC.$B1", "mine");
    ::chmod((dir + "/out/SRC.$B1").c_str(), 0444);
    // A folder cannot be opened as a file to write, so a save that still went through this name
    // would fail or have to remove it.
    fs::create_directory(dir + "/out/SRC.$E1");
    ToolResult result = run_convert({"stereogram", "SRC", "-o", "out"}, dir);
    EXPECT_EQ(result.exit_code, 0) << result.standard_error;
    // The set has to be complete and right, not just present beside the user's files.
    EXPECT_EQ(read_plane_set(dir + "/out/SRC"), generated_stereogram(stripes(24), DepthSettings{}));
    EXPECT_EQ(read_file(dir + "/out/SRC.$B1"), "mine");
    EXPECT_EQ(names_in(dir + "/out"),
              (std::vector<std::string>{"SRC.$B1", "SRC.$E1", "SRC.B1", "SRC.E1", "SRC.G1", "SRC.R1"}));
}

// Every set in `folder` is one of the pictures, all four planes of it.
void expect_each_set_one_picture_whole(const std::string& folder, const std::vector<std::string>& names,
                                       const std::vector<IndexPage>& pictures) {
    // Each picture is split into planes once here, rather than again for each of the names.
    std::vector<std::vector<std::string>> planes;
    for (const IndexPage& picture : pictures) planes.push_back(planes_of(picture));
    int mixed = 0;
    for (const std::string& name : names) {
        std::vector<std::string> found;
        // Read in the order of `extensions`, so that the four files can be compared as one list
        // with a picture's planes.
        for (const char* extension : extensions) found.push_back(read_file(folder + "/" + name + extension));
        bool whole = false;
        for (const std::vector<std::string>& picture : planes) whole = whole || found == picture;
        // A set fails even when each plane is good by itself but they come from different
        // pictures. The first five are named and the rest only counted, for the total checked
        // below.
        if (!whole && ++mixed <= 5) ADD_FAILURE() << name << " is no one picture, whole";
    }
    EXPECT_EQ(mixed, 0);
}

// Two batches at once, each writing its own picture under the same 300 names in one folder.
TEST(ConvertOutputs, TwoBatchesWritingTheSameSetsLeaveEachWholeFromOneOfThem) {
    constexpr int sets = 300;
    std::string dir = make_temp_dir();
    // The two must give different stereograms, or a set mixed from both would look whole.
    const IndexPage sources[] = {stripes(32), disc()};
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> arguments(2);
    for (int w = 0; w < 2; ++w) {
        std::string inputs = dir + "/in" + std::to_string(w);
        write_plane_set(inputs + "/SOURCE", sources[w]);
        // Three words come before the inputs. The reversal below skips them with begin() + 3, so
        // that number has to follow any change here.
        arguments[w] = {"stereogram", "-o", dir + "/out"};
        for (int i = 0; i < sets; ++i) {
            // Counting from 1000 gives S1000 to S1299, names of equal length.
            std::string name = "S" + std::to_string(1000 + i);
            // Links instead of copies: 300 names of four planes are 1200 inputs for each batch,
            // all sharing the four files of SOURCE.
            for (const char* extension : extensions)
                fs::create_hard_link(inputs + "/SOURCE" + extension, inputs + "/" + name + extension);
            arguments[w].push_back(inputs + "/" + name);
            if (w == 0) names.push_back(name);
        }
    }
    // In opposite orders, so the two meet on some names whatever their start.
    std::reverse(arguments[1].begin() + 3, arguments[1].end());
    // Made beforehand, so neither run depends on the other to create the folder.
    fs::create_directory(dir + "/out");
    // Each thread writes its own element, and both are read after join(), so no lock is needed.
    ToolResult results[2];
    std::thread other([&] { results[1] = run_convert(arguments[1], dir); });
    results[0] = run_convert(arguments[0], dir);
    other.join();
    for (const ToolResult& result : results) EXPECT_EQ(result.exit_code, 0) << result.standard_error;
    std::vector<std::string> expected_names;
    for (const std::string& name : names) {
        for (const char* extension : extensions) expected_names.push_back(name + extension);
    }
    // names_in() is compared as a list, so the expected names need its sorted order.
    std::sort(expected_names.begin(), expected_names.end());
    EXPECT_EQ(names_in(dir + "/out"), expected_names) << "nothing else is left";
    // Which batch won a name is left open, as it depends on timing; a set may be either picture
    // but not a mixture.
    expect_each_set_one_picture_whole(
        dir + "/out", names,
        {generated_stereogram(sources[0], DepthSettings{}), generated_stereogram(sources[1], DepthSettings{})});
}

// The program saving a set over and over while the companion writes the same set again and
// again, from another picture.
TEST(ConvertOutputs, TheProgramAndTheCompanionSavingOneSetAtOnce) {
    std::string dir = make_temp_dir();
    const IndexPage screen = stripes(48), theirs = disc();
    write_plane_set(dir + "/screen/SCREEN", screen);
    write_plane_set(dir + "/in/OUT", theirs);
    write_plane_set(dir + "/out/OUT", theirs);  // there from the start: every save asks twice

    // Shared by the two threads while both run, hence atomic.
    std::atomic<bool> saving{true};
    std::atomic<int> runs{0}, failed{0};
    std::thread companion([&] {
        // `runs == 0` makes sure of one run even if the program finishes before this thread gets
        // going.
        while (saving || runs == 0) {
            // The comparison is done before the addition, so a failed run adds 1 whatever its exit
            // code.
            failed += run_convert({"stereogram", "in/OUT", "-o", "out"}, dir).exit_code != 0;
            ++runs;
        }
    });
    ProgramRun program;
    program.keys = "\"M\" Enter Space\n";
    // Twenty saves under the same name, each with two answers of "Y" for the two questions. If the
    // set were missing at the moment of a save, the questions and these keys would fall out of
    // step.
    for (int i = 0; i < 20; ++i) program.keys += "\"S\" Enter \"OUT\" Enter \"Y\" Enter \"Y\" Enter Space\n";
    // Records the state under the name "end", from which the count of bells is read below.
    program.keys += "snap end\n";
    program.arguments = {"-n"};
    program.environment = {{"DOTWEAVE_SCREEN", dir + "/screen/SCREEN"}};
    // The name typed without a folder lands here, on the very files the companion writes.
    program.working_directory = dir + "/out";
    ProgramResult result = run_program(program);
    // Must come before join(), or the companion's loop would not end.
    saving = false;
    companion.join();

    EXPECT_EQ(result.exit_code, 0) << result.standard_error;
    EXPECT_EQ(result.state("end", "bells"), "0") << "no save failed";
    EXPECT_EQ(failed, 0) << "of " << runs << " runs of the companion";
    // The program's run leaves @DEFAULT.RDS here as well; no temporary file of either writer may
    // remain.
    std::vector<std::string> expected{"@DEFAULT.RDS", "OUT.B1", "OUT.E1", "OUT.G1", "OUT.R1"};
    EXPECT_EQ(names_in(dir + "/out"), expected);
    // Whoever saved last decides the picture, so both are accepted.
    expect_each_set_one_picture_whole(
        dir + "/out", {"OUT"},
        {generated_stereogram(screen, DepthSettings{}), generated_stereogram(theirs, DepthSettings{})});
}

}  // namespace
