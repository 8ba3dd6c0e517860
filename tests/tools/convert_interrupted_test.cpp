// A set another dotweave-convert was killed while replacing (its note and two of its four
// temporary files still beside it): the next run that reads the set, or writes into its
// folder, finds it whole and new, and nothing of the ended run is left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "program_run.h"
#include "tool_support.h"

namespace {

namespace fs = std::filesystem;

int left_half(int x, int) { return x < 320 ? 3 : 5; }
int right_half(int x, int) { return x < 320 ? 5 : 3; }

// As a run of process `pid` leaves P when killed after renaming its first two planes.
void leave_interrupted_set(const std::string& dir, pid_t pid) {
    const char* planes[] = {".B1", ".R1", ".G1", ".E1"};
    std::vector<std::string> new_planes = planes_of(index_page(right_half));
    std::string tag = ".dotweave-" + std::to_string(pid) + "-0-";
    std::string note = "dotweave set\n";
    for (int plane = 0; plane < 4; ++plane) {
        std::string temporary = tag + std::to_string(plane) + ".tmp";
        note += temporary + '\0' + "P" + planes[plane] + '\0';
        write_file(dir + "/" + (plane < 2 ? std::string("P") + planes[plane] : temporary), new_planes[plane]);
    }
    write_file(dir + "/" + tag + "set.set", note + "end\n");
}

std::vector<std::string> leftovers(const std::string& dir) {
    std::vector<std::string> names;
    for (const std::string& name : names_in(dir)) {
        if (name.rfind(".dotweave-", 0) == 0) names.push_back(name);
    }
    return names;
}

TEST(ConvertInterrupted, TheNextRunCompletesTheSetAndRemovesWhatWasLeft) {
    pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    struct Run {
        const char* what;
        const char* folder;  // of the interrupted set P
        std::vector<std::string> arguments;
    };
    const Run runs[] = {
        {"reading the set", ".", {"png", "P", "P.png"}},
        {"writing beside it", "out", {"stereogram", "Q", "-o", "out"}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        std::string dir = make_temp_dir();
        std::string folder = dir + "/" + run.folder;
        fs::create_directories(folder);
        write_plane_set(folder + "/P", index_page(left_half));
        write_plane_set(dir + "/Q", index_page(left_half));
        leave_interrupted_set(folder, ended);
        ToolResult result = run_convert(run.arguments, dir);
        EXPECT_EQ(result.exit_code, 0) << result.standard_error;
        EXPECT_EQ(read_plane_set(folder + "/P"), index_page(right_half));
        EXPECT_EQ(leftovers(folder), std::vector<std::string>{});
    }
}

}  // namespace
