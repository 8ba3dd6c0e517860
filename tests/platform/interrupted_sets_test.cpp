// A set's replacement cut short by a signal between its renames, or while its files are being
// written: what the folder holds then, and after the next program has held the folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/host/interrupted_sets.h"
#include "platform/host/replace_file.h"
#include "platform/host/temporary_file.h"
#include "program_run.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> set_names{"P.B1", "P.R1", "P.G1", "P.E1"};

std::vector<std::string> set_in(const std::string& folder) {
    std::vector<std::string> paths;
    for (const std::string& name : set_names) paths.push_back(folder + "/" + name);
    return paths;
}

SetWriter contents(const std::string& text) {
    return [=](std::size_t, std::FILE* stream) { return std::fputs(text.c_str(), stream) >= 0; };
}

// "old", "new", or "mixed".
std::string state_of(const std::string& folder) {
    std::set<std::string> seen;
    for (const std::string& path : set_in(folder)) seen.insert(read_file(path));
    return seen.size() == 1 ? *seen.begin() : "mixed";
}

std::vector<std::string> leftovers(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(".dotweave-", 0) == 0) names.push_back(name);
    }
    return names;
}

// Runs `act` in a child process and gives the signal that ended it (0 when it exited).
int ended_by(const std::function<void()>& act) {
    pid_t child = ::fork();
    if (child == 0) {
        act();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

struct Cut {
    int signal;
    std::size_t after;  // renames done when it comes
    bool named;         // temporary files with names, as where the host makes no unnamed ones
};

class InterruptedSets : public ::testing::TestWithParam<Cut> {
protected:
    void SetUp() override {
        folder = make_temp_dir();
        for (const std::string& path : set_in(folder)) write_file(path, "old");
    }
    void TearDown() override { name_every_temporary = false; }
    std::string folder;
};

// A signal that can be waited for ends the process once the set is whole; SIGKILL leaves the
// set mixed, and the next program to hold the folder completes it.
TEST_P(InterruptedSets, EverySetIsWhollyOldOrWhollyNewAndNoTemporaryStays) {
    const Cut cut = GetParam();
    int signal = ended_by([&] {
        name_every_temporary = cut.named;
        between_set_renames = [&](std::size_t renamed) {
            if (renamed == cut.after) ::raise(cut.signal);
        };
        replace_files(set_in(folder), {}, contents("new"));
    });
    EXPECT_EQ(signal, cut.signal);
    if (cut.signal != SIGKILL) {
        EXPECT_EQ(state_of(folder), "new");
        EXPECT_EQ(leftovers(folder), std::vector<std::string>{});
        return;
    }
    EXPECT_EQ(state_of(folder), "mixed") << "the cut falls between the renames";
    settle_folder_of(folder + "/P.B1");
    EXPECT_EQ(state_of(folder), "new");
    EXPECT_EQ(leftovers(folder), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cuts, InterruptedSets,
                         ::testing::Values(Cut{SIGINT, 1, false}, Cut{SIGTERM, 2, true}, Cut{SIGHUP, 3, false},
                                           Cut{SIGKILL, 1, false}, Cut{SIGKILL, 2, true}, Cut{SIGKILL, 3, false}),
                         [](const ::testing::TestParamInfo<Cut>& info) {
                             return std::string(sigabbrev_np(info.param.signal)) + "_after_" +
                                    std::to_string(info.param.after) + (info.param.named ? "_named" : "");
                         });

// A batch's sets put in place together: cut between the renames of the group, every set is
// whole, at once or after the next program has held the folder.
TEST(InterruptedBatches, EverySetOfTheGroupIsWhollyOldOrWhollyNew) {
    for (int cut_by : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(cut_by);
        std::string folder = make_temp_dir();
        std::vector<std::string> sets;
        for (const char* name : {"/A", "/B", "/C"}) {
            std::string& base = sets.emplace_back(folder + name);
            for (const char* plane : {".B1", ".R1", ".G1", ".E1"}) write_file(base + plane, "old");
        }
        auto set_state = [](const std::string& base) {
            std::set<std::string> seen;
            for (const char* plane : {".B1", ".R1", ".G1", ".E1"}) seen.insert(read_file(base + plane));
            return seen.size() == 1 ? *seen.begin() : "mixed";
        };
        int signal = ended_by([&] {
            queue_set_replacements();
            between_set_renames = [&](std::size_t renamed) {
                if (renamed == 6) ::raise(cut_by);
            };
            for (const std::string& base : sets) {
                replace_files({base + ".B1", base + ".R1", base + ".G1", base + ".E1"}, {}, contents("new"));
            }
            put_queued_sets_in_place();
        });
        EXPECT_EQ(signal, cut_by);
        if (cut_by == SIGKILL) {
            EXPECT_EQ(set_state(sets[1]), "mixed") << "the cut falls inside the second set";
            settle_folder_of(sets[0]);
        }
        for (const std::string& base : sets) EXPECT_EQ(set_state(base), "new") << base;
        EXPECT_EQ(leftovers(folder), std::vector<std::string>{});
    }
}

// While the files are being written the signal ends the process at once: the old set stays,
// and a named temporary file goes with the process, or with the next writer after SIGKILL.
TEST(InterruptedWrites, EndAtOnceLeavingTheOldSetAndNoTemporary) {
    for (int cut_by : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(cut_by);
        std::string folder = make_temp_dir();
        for (const std::string& path : set_in(folder)) write_file(path, "old");
        write_file(folder + "/OTHER", "x");
        int signal = ended_by([&] {
            name_every_temporary = true;
            replace_files(set_in(folder), {}, [&](std::size_t file, std::FILE* stream) {
                std::fputs("new", stream);
                if (file == 2) ::raise(cut_by);
                return true;
            });
        });
        EXPECT_EQ(signal, cut_by);
        EXPECT_EQ(state_of(folder), "old");
        if (cut_by == SIGKILL) {
            EXPECT_EQ(leftovers(folder).size(), 4u) << "every file's temporary";
            ASSERT_FALSE(replace_files({folder + "/OTHER"}, {}, contents("y")));
        }
        EXPECT_EQ(leftovers(folder), std::vector<std::string>{});
    }
}

// Only the temporary files of ended processes are removed, and names that are not ours stay.
TEST(StaleTemporaries, OnlyThoseOfEndedProcessesGo) {
    std::string folder = make_temp_dir();
    pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string gone = std::to_string(ended);
    const std::vector<std::string> removed{".dotweave-" + gone + "-0-1-2.tmp", ".dotweave-" + gone + "-17-0.set"};
    const std::vector<std::string> kept{".dotweave-1-0-1-2.tmp",                    // pid 1 runs
                                        ".dotweave-" + process_tag() + "-5-6.tmp",  // this process
                                        ".dotweave-x-1-2.tmp", ".dotweave-" + gone + ".tmp",
                                        ".other-" + gone + "-0.tmp"};
    for (const std::string& name : removed) write_file(folder + "/" + name, "left");
    for (const std::string& name : kept) write_file(folder + "/" + name, "left");
    ASSERT_FALSE(replace_files({folder + "/A"}, {}, contents("a")));
    for (const std::string& name : removed) EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder + "/" + name)) << name;
}

}  // namespace
