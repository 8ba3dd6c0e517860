// Memory that runs out anywhere: under any limit on its address space the program either
// runs its session, or ends as error 1 does (the message box where one can be shown, exit
// code 1), never by a signal.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "child_program.h"
#include "sanitizer.h"

namespace {

constexpr int loader_failed = 127;   // the dynamic loader could not map the libraries
constexpr long megabyte = 1 << 20;
constexpr long step = 64 << 10;
constexpr const char* fallback_line = "dotweave: not enough memory\n";

// Opens the file selector on a directory of pictures, makes a stereogram and quits; the
// Esc keys also acknowledge an error box wherever one comes up.
constexpr const char* session = R"(Enter snap list Esc "M" Enter snap made Space Esc Up Enter)";

struct LimitedRun {
    long limit;
    ChildOutcome outcome;
};

LimitedRun run_under(const std::string& directory, long limit) {
    ChildProgram program;
    program.run.keys = session;
    program.run.working_directory = directory;
    program.address_space_limit = limit;
    return {limit, run_child(program)};
}

std::string describe(const LimitedRun& run) {
    const ProgramResult& r = run.outcome.result;
    return std::to_string(run.limit >> 10) + " kB: exit " + std::to_string(r.exit_code) + ", signal " +
           std::to_string(run.outcome.signal) + ", " + r.standard_error.substr(0, 160);
}

// The limits run from where the libraries just fit to where the session runs whole, so
// every allocation of the session meets a limit somewhere on the way.
TEST(Memory, UnderAnyLimitTheProgramRunsOrEndsAsError1Does) {
    if (address_sanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
    const std::string directory = make_temp_dir();
    for (int k = 0; k < 40; ++k) write_file(directory + "/P" + std::to_string(k) + ".B1", "x");

    long starts = 0;
    for (long limit = 4 * megabyte; limit <= 1024 * megabyte && starts == 0; limit += megabyte) {
        if (run_under(directory, limit).outcome.result.exit_code != loader_failed) starts = limit;
    }
    ASSERT_GT(starts, 0) << "the program never started";

    int boxes = 0, clean_in_a_row = 0;
    for (long limit = starts - megabyte; clean_in_a_row < 4 && limit < starts + 64 * megabyte; limit += step) {
        const LimitedRun run = run_under(directory, limit);
        const ProgramResult& r = run.outcome.result;
        SCOPED_TRACE(describe(run));
        EXPECT_EQ(run.outcome.signal, 0);
        if (r.exit_code == loader_failed) continue;
        EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 1 || r.exit_code == 2);
        // Exit code 1 without the fallback line: error 1's box was shown and acknowledged.
        if (r.exit_code == 1 && r.standard_error.find(fallback_line) == std::string::npos) ++boxes;
        const bool clean = r.exit_code == 0 && r.standard_error.empty() && !r.snapshot("made").empty();
        clean_in_a_row = clean ? clean_in_a_row + 1 : 0;
    }
    EXPECT_EQ(clean_in_a_row, 4) << "the session never ran whole";
    EXPECT_GT(boxes, 0) << "no limit showed error 1's message box";
}

}  // namespace
