// Memory that runs out anywhere: under any limit on its address space the program either
// runs its session, or ends as error 1 does (the message box where one can be shown, exit
// code 1), never by a signal.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "child_program.h"
#include "robustness_support.h"
#include "sanitizer.h"

namespace {

constexpr int loader_failed = 127;  // the dynamic loader could not map the libraries
constexpr long megabyte = 1 << 20;
constexpr long step = 64 << 10;
constexpr const char* fallback_line = "dotweave: not enough memory\n";

// Opens the file selector on a directory of pictures, makes a stereogram and quits; the
// Esc keys also acknowledge an error box wherever one comes up.
constexpr const char* session = R"(Enter snap list Esc "M" Enter snap made Space Esc Up Enter)";

// The program's own largest needs for memory are the listings of this folder: the first
// look for "@DEFAULT.RDS" at start-up, and the file selector's.
std::string folder_of_many_pictures() {
    const std::string directory = make_temp_dir();
    for (int k = 0; k < 20000; ++k)
        std::ofstream(directory + "/picture_with_a_rather_long_name_" + std::to_string(k) + ".B1");
    return directory;
}

struct LimitedRun {
    long limit;
    ChildOutcome outcome;
};

LimitedRun run_under(const std::string& directory, long limit, const char* keys = session) {
    ChildProgram program;
    program.run.keys = keys;
    program.run.working_directory = directory;
    program.address_space_limit = limit;
    return {limit, run_child(program)};
}

// The smallest whole number of megabytes under which the libraries fit; 0 if none does.
long first_limit_that_starts(const std::string& directory, const char* keys) {
    for (long limit = 4 * megabyte; limit <= 1024 * megabyte; limit += megabyte) {
        if (run_under(directory, limit, keys).outcome.result.exit_code != loader_failed) return limit;
    }
    return 0;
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
    const std::string directory = folder_of_many_pictures();
    const long starts = first_limit_that_starts(directory, session);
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

// Under some limits error 1's box is up when the one snapshot is asked for, and the key script
// runs out there: the run ends as acknowledging the box would, and the snapshot, which needs
// memory of its own, is written or reported.
TEST(Memory, ARunEndingAtError1sBoxEndsWith1AndItsSnapshotIsWrittenOrReported) {
    if (address_sanitizer) GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
    constexpr const char* one_look = "snap first";
    const std::string directory = folder_of_many_pictures();
    const long starts = first_limit_that_starts(directory, one_look);
    ASSERT_GT(starts, 0) << "the program never started";

    int boxes_seen = 0;
    bool menu_seen = false;
    for (long limit = starts - megabyte; !menu_seen && limit < starts + 64 * megabyte; limit += step / 2) {
        const LimitedRun run = run_under(directory, limit, one_look);
        const ProgramResult& r = run.outcome.result;
        SCOPED_TRACE(describe(run));
        EXPECT_EQ(run.outcome.signal, 0);
        if (r.exit_code == loader_failed) continue;
        const bool reported = r.standard_error.find("cannot write snapshot first") != std::string::npos;
        // With the line instead of the box there was no wait, and so no snapshot to take.
        const bool no_box = r.exit_code == 1 && r.standard_error.find(fallback_line) != std::string::npos;
        EXPECT_TRUE(!r.snapshot("first").empty() || reported || no_box)
            << "the snapshot was neither written nor reported";
        if (snapshot_shows(r, "first", u8"メモリが足りません")) {
            ++boxes_seen;
            EXPECT_EQ(r.exit_code, 1);
        }
        menu_seen = r.exit_code == 0 && shows_main_menu(r, "first");
    }
    EXPECT_TRUE(menu_seen) << "the program never reached its menu";
    EXPECT_GT(boxes_seen, 0) << "no limit showed error 1's box in the snapshot";
}

}  // namespace
