// The bundled samples are what dotweave-make-samples draws, byte for byte.
#include <gtest/gtest.h>

#include "program_run.h"
#include "tool_support.h"

namespace {

const std::string samples_directory = std::string(DOTWEAVE_SOURCE_DIR) + "/samples";

// Files that a user's runs of the program leave in samples/ (saved stereograms) are not looked at.
TEST(Samples, RegeneratingThemGivesTheSameBytes) {
    std::string dir = make_temp_dir();
    ToolResult result = run_tool(DOTWEAVE_MAKE_SAMPLES, {"made"}, dir);
    ASSERT_EQ(result.exit_code, 0) << result.standard_error;
    std::vector<std::string> names = names_in(dir + "/made");
    EXPECT_GE(names.size(), 5u * 5u) << "five pictures of four planes and their conditions";
    for (const std::string& name : names) {
        EXPECT_TRUE(read_file(dir + "/made/" + name) == read_file(samples_directory + "/" + name))
            << name << " differs: run dotweave-make-samples samples and commit the result if the change is meant";
    }
}

}  // namespace
