// The batch makes, for every sample, the very files that the interactive program saves
// after loading that sample in its file selector, making and saving.
#include <gtest/gtest.h>

#include <filesystem>

#include "program_run.h"
#include "tool_support.h"

namespace {

namespace fs = std::filesystem;

const char* const extensions[] = {".B1", ".R1", ".G1", ".E1", ".RDS"};

// Drawn afresh, so that nothing a user left in samples/ comes into the selector's list
// (the samples' own test holds samples/ to these files).
std::string fresh_samples() {
    std::string dir = make_temp_dir();
    EXPECT_EQ(run_tool(DOTWEAVE_MAKE_SAMPLES, {dir + "/samples"}, dir).exit_code, 0);
    return dir + "/samples";
}

std::vector<std::string> sample_bases(const std::string& samples_directory) {
    std::vector<std::string> bases;
    for (const std::string& name : names_in(samples_directory)) {
        if (name.size() > 3 && name.substr(name.size() - 3) == ".B1") bases.push_back(name.substr(0, name.size() - 3));
    }
    return bases;
}

// Load the selector's item `item` (four to a row), make, save as OUT.
std::string load_make_save(int item) {
    std::string keys = "\"L\" Enter\n";
    for (int i = 0; i < item / 4; ++i) keys += "Down ";
    for (int i = 0; i < item % 4; ++i) keys += "Right ";
    keys +=
        "Enter Up Enter   # the sample, and yes to loading it\n"
        "Space            # the loaded picture at full brightness\n"
        "\"M\" Enter Space  # make, and look at it\n"
        "\"S\" Enter \"OUT\" Enter Up Enter\n";
    return keys;
}

TEST(InteractiveMatch, TheBatchSavesWhatTheProgramSavesForEverySample) {
    std::string samples_directory = fresh_samples();
    std::vector<std::string> bases = sample_bases(samples_directory);
    ASSERT_GE(bases.size(), 5u);
    std::string batch = make_temp_dir();
    std::vector<std::string> arguments{"stereogram", "-o", batch};
    for (const std::string& base : bases) arguments.push_back(samples_directory + "/" + base + ".B1");
    ToolResult made = run_convert(arguments, batch);
    ASSERT_EQ(made.exit_code, 0) << made.standard_error;

    // Every entry of the samples folder is a sample's file, so the selector lists the
    // pictures in name order and nothing else before the drive.
    for (std::size_t item = 0; item < bases.size(); ++item) {
        SCOPED_TRACE(bases[item]);
        std::string copy = make_temp_dir();
        for (const std::string& name : names_in(samples_directory)) {
            fs::copy_file(samples_directory + "/" + name, copy + "/" + name);
        }
        ProgramRun run;
        run.keys = load_make_save(static_cast<int>(item));
        run.environment = {{"DOTWEAVE_DRIVES", "A=" + copy}};
        run.working_directory = copy;
        ProgramResult result = run_program(run);
        EXPECT_EQ(result.exit_code, 0) << result.standard_error;
        for (int p = 0; p < 4; ++p) {
            std::string saved = read_file(copy + "/OUT" + extensions[p]);
            EXPECT_EQ(saved.size(), 32000u) << extensions[p];
            EXPECT_TRUE(saved == read_file(batch + "/" + bases[item] + extensions[p]))
                << extensions[p] << " of the program's save differs from the batch's";
        }
        for (const char* ext : extensions) {
            std::string name = bases[item] + ext;
            EXPECT_TRUE(read_file(copy + "/" + name) == read_file(samples_directory + "/" + name))
                << "the program left " << bases[item] << ext << " as it was";
        }
    }
}

}  // namespace
