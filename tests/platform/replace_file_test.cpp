// Sets of host files replaced whole: what is left in the folder, links, permission bits,
// names in another case, folders that take no new files, and writers at the same time.
#include "platform/host/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "unprivileged.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

mode_t permissions(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

std::vector<std::string> in(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(folder + "/" + name);
    return paths;
}

// File i gets "<text> i"; the writer fails at file `fail_at`.
SetWriter contents(const std::string& text, std::size_t fail_at = SIZE_MAX) {
    return [=](std::size_t file, std::FILE* stream) {
        std::string bytes = text + " " + std::to_string(file);
        std::fwrite(bytes.data(), 1, bytes.size(), stream);
        return file != fail_at;
    };
}

// The folder's host lock taken on a descriptor of its own, as another program of the project
// takes it to write or read the folder's sets.
class AnotherProgramsLock {
public:
    explicit AnotherProgramsLock(const std::string& folder)
        : descriptor_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (descriptor_ >= 0) ::flock(descriptor_, LOCK_EX);
    }
    ~AnotherProgramsLock() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    AnotherProgramsLock(const AnotherProgramsLock&) = delete;
    AnotherProgramsLock& operator=(const AnotherProgramsLock&) = delete;

private:
    int descriptor_;
};

class ReplaceFiles : public ::testing::Test {
protected:
    void SetUp() override { folder = make_temp_dir(); }
    std::string path(const std::string& name) const { return folder + "/" + name; }
    std::string folder;
};

TEST_F(ReplaceFiles, SetIsWrittenWholeWithNothingLeftBeside) {
    write_file(path("B"), "old B");
    ASSERT_FALSE(replace_files(in(folder, {"A", "B", "C"}), {}, contents("new")));
    EXPECT_EQ(read_file(path("A")), "new 0");
    EXPECT_EQ(read_file(path("B")), "new 1");
    EXPECT_EQ(read_file(path("C")), "new 2");
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"A", "B", "C"}));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(permissions(path("A")), 0666 & ~mask) << "a new file gets what any new file gets";
}

TEST_F(ReplaceFiles, AFailureLeavesEveryOldFileAndNothingBeside) {
    struct Case {
        const char* what;
        std::function<void(const std::string& folder)> block;
        std::size_t fail_at;
        std::size_t failed;
    };
    const Case cases[] = {
        {"the writer fails on the first file", nullptr, 0, 0},
        {"the writer fails on the last file", nullptr, 2, 2},
        {"a folder where the second file should be",
         [](const std::string& f) {
             fs::remove(f + "/B");
             fs::create_directory(f + "/B");
         },
         SIZE_MAX, 1},
        {"the last file a link into a folder that is not there",
         [](const std::string& f) { fs::create_symlink("gone/C", f + "/C"); }, SIZE_MAX, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directory(folder);
        write_file(path("A"), "old A");
        write_file(path("B"), "old B");
        if (c.block) c.block(folder);
        const std::set<std::string> before = names_in(folder);
        std::optional<std::size_t> failed = replace_files(in(folder, {"A", "B", "C"}), {}, contents("new", c.fail_at));
        ASSERT_TRUE(failed);
        EXPECT_EQ(*failed, c.failed);
        EXPECT_EQ(read_file(path("A")), "old A");
        if (fs::is_regular_file(path("B"))) {
            EXPECT_EQ(read_file(path("B")), "old B");
        }
        EXPECT_EQ(names_in(folder), before);
    }
}

// Names a writer might once have used for its temporary files, and anything else there.
TEST_F(ReplaceFiles, FilesBesideTheSetAreNeverTouched) {
    write_file(path("OUT.$B1"), "mine");
    ::chmod(path("OUT.$B1").c_str(), 0444);
    fs::create_directory(path("OUT.$E1"));
    write_file(path(".OUT.B1.tmp"), "mine too");
    fs::create_symlink("/nowhere/at/all", path(".dotweave-1-0-0.tmp"));
    const std::set<std::string> others = names_in(folder);
    ASSERT_FALSE(replace_files(in(folder, {"OUT.B1", "OUT.E1"}), {}, contents("set")));
    EXPECT_EQ(read_file(path("OUT.$B1")), "mine");
    EXPECT_EQ(read_file(path(".OUT.B1.tmp")), "mine too");
    std::set<std::string> expected = others;
    expected.insert({"OUT.B1", "OUT.E1"});
    EXPECT_EQ(names_in(folder), expected);
}

TEST_F(ReplaceFiles, ALinkIsWrittenThroughAndStaysALink) {
    const std::string elsewhere = make_temp_dir();
    write_file(elsewhere + "/real.RDS", "old");
    ::chmod((elsewhere + "/real.RDS").c_str(), 0640);
    fs::create_symlink(elsewhere + "/real.RDS", path("@DEFAULT.RDS"));
    fs::create_symlink("@DEFAULT.RDS", path("chain.RDS"));              // a link to the link
    fs::create_symlink(elsewhere + "/made.RDS", path("dangling.RDS"));  // its file is made
    ASSERT_FALSE(replace_files(in(folder, {"chain.RDS", "dangling.RDS"}), {}, contents("new")));
    EXPECT_TRUE(fs::is_symlink(path("@DEFAULT.RDS")));
    EXPECT_TRUE(fs::is_symlink(path("chain.RDS")));
    EXPECT_TRUE(fs::is_symlink(path("dangling.RDS")));
    EXPECT_EQ(read_file(elsewhere + "/real.RDS"), "new 0");
    EXPECT_EQ(permissions(elsewhere + "/real.RDS"), 0640u);
    EXPECT_EQ(read_file(elsewhere + "/made.RDS"), "new 1");
    EXPECT_EQ(names_in(elsewhere), (std::set<std::string>{"real.RDS", "made.RDS"}));
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"@DEFAULT.RDS", "chain.RDS", "dangling.RDS"}));
}

TEST_F(ReplaceFiles, AnExistingFileKeepsItsPermissionBits) {
    for (mode_t bits : {0600, 0640, 0604, 0755, 0660, 0444}) {
        SCOPED_TRACE(bits);
        write_file(path("F"), "old");
        ::chmod(path("F").c_str(), bits);
        ASSERT_FALSE(replace_files({path("F")}, {}, contents("new")));
        EXPECT_EQ(read_file(path("F")), "new 0");
        EXPECT_EQ(permissions(path("F")), bits);
        fs::remove(path("F"));
    }
}

TEST_F(ReplaceFiles, AReadOnlyFileIsRefusedWhenAsked) {
    write_file(path("RO"), "old");
    ::chmod(path("RO").c_str(), 0444);
    ReplaceOptions options;
    options.refuse_read_only = true;
    EXPECT_EQ(replace_files({path("A"), path("RO")}, options, contents("new")), std::optional<std::size_t>(1));
    EXPECT_EQ(read_file(path("RO")), "old");
    EXPECT_EQ(names_in(folder), std::set<std::string>{"RO"});
}

TEST_F(ReplaceFiles, CaseBlindReplacesTheFileWhateverTheCaseOfItsName) {
    write_file(path("out.b1"), "old");
    write_file(path("Out.B1"), "old too");  // the first in byte order is the one replaced
    ReplaceOptions options;
    options.case_blind = true;
    ASSERT_FALSE(replace_files({path("OUT.B1"), path("OUT.R1")}, options, contents("new")));
    EXPECT_EQ(read_file(path("Out.B1")), "new 0");
    EXPECT_EQ(read_file(path("out.b1")), "old");
    EXPECT_EQ(names_in(folder), (std::set<std::string>{"out.b1", "Out.B1", "OUT.R1"}));
    ASSERT_FALSE(replace_files({path("OUT.B1")}, {}, contents("exact")));
    EXPECT_EQ(read_file(path("OUT.B1")), "exact 0") << "without it, the name is the host's own";
}

// As root the folder's bits would not hold, so the writer runs as nobody.
TEST_F(ReplaceFiles, AFolderThatTakesNoNewFilesHasItsFilesWrittenWhereTheyAre) {
    const std::string locked = folder + "/locked";
    fs::create_directory(locked);
    open_to_nobody(locked);
    for (const char* name : {"A", "B"}) {
        write_file(locked + "/" + name, std::string("old ") + name);
        ::chmod((locked + "/" + name).c_str(), 0666);
    }
    ::chmod(locked.c_str(), 0555);
    auto replace_as_nobody = [&](const std::vector<std::string>& names) {
        return run_unprivileged([&] {
            std::optional<std::size_t> failed = replace_files(in(locked, names), {}, contents("new"));
            return failed ? 10 + static_cast<int>(*failed) : 0;
        });
    };
    EXPECT_EQ(replace_as_nobody({"A", "C"}), 11) << "a file that is not there cannot be made";
    EXPECT_EQ(read_file(locked + "/A"), "old A") << "nothing is written when one file cannot be";
    EXPECT_EQ(replace_as_nobody({"A", "B"}), 0);
    EXPECT_EQ(read_file(locked + "/A"), "new 0");
    EXPECT_EQ(read_file(locked + "/B"), "new 1");
    EXPECT_EQ(names_in(locked), (std::set<std::string>{"A", "B"}));
    ::chmod(locked.c_str(), 0755);
}

// Each set the folder holds, by its name folded to upper case: plane to contents.
using FoundSets = std::map<std::string, std::map<std::string, std::string>>;

FoundSets sets_in(const std::string& folder) {
    FoundSets found;
    for (const std::string& name : names_in(folder)) {
        std::string base = name.substr(0, name.size() - 3);
        std::transform(base.begin(), base.end(), base.begin(), ::toupper);
        found[base][name.substr(name.size() - 3)] = read_file(folder + "/" + name);
    }
    return found;
}

// A set holds one writer's picture of one round in all four planes, under one spelling.
bool whole(const std::map<std::string, std::string>& set, const std::vector<std::string>& planes) {
    if (set.size() != planes.size()) return false;
    const std::string& first = set.begin()->second;
    const std::string picture = first.substr(0, first.rfind(' '));
    for (std::size_t p = 0; p < planes.size(); ++p) {
        auto plane = set.find(planes[p]);
        if (plane == set.end() || plane->second != picture + " " + std::to_string(p)) return false;
    }
    return true;
}

// Threads of one process, each putting its own picture of the same sets in place again and
// again, some spelling the names in lower case. A reader that takes the folder's lock as another
// program does never sees a set mixed or torn; at the end every set is one writer's, whole,
// and no writer's temporary file is left.
TEST_F(ReplaceFiles, WritersAtOnceLeaveEachSetWholeFromOneOfThem) {
    constexpr int writers = 4, rounds = 25, sets = 4;
    const std::vector<std::string> planes{".B1", ".E1", ".G1", ".R1"};
    std::atomic<bool> writing{true};
    std::atomic<int> mixed{0}, looks{0};
    std::thread reader([&] {
        while (writing) {
            AnotherProgramsLock lock(folder);
            for (const auto& [base, set] : sets_in(folder)) mixed += !whole(set, planes);
            ++looks;
        }
    });
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            ReplaceOptions options;
            options.case_blind = true;
            for (int r = 0; r < rounds; ++r) {
                for (int s = 0; s < sets; ++s) {
                    std::string base = (w % 2 ? "set" : "SET") + std::to_string(s);
                    std::vector<std::string> paths;
                    for (const std::string& plane : planes) paths.push_back(path(base + plane));
                    replace_files(paths, options,
                                  contents("writer " + std::to_string(w) + " round " + std::to_string(r)));
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    writing = false;
    reader.join();
    EXPECT_EQ(mixed, 0) << "in " << looks << " looks";
    FoundSets found = sets_in(folder);
    EXPECT_EQ(found.size(), static_cast<std::size_t>(sets)) << "no other file is left";
    for (const auto& [base, set] : found) EXPECT_TRUE(whole(set, planes)) << base;
}

// Threads of one process putting sets into one folder at once put them in place side by side
// while the process holds the lock; each still learns its own set's outcome. A set whose second name
// is, in another case, a folder fails only once the names are looked up case-blind under the
// lock, and fails alone.
TEST_F(ReplaceFiles, SetsPutInPlaceTogetherEachGetTheirOwnOutcome) {
    constexpr int writers = 8, rounds = 20;
    fs::create_directory(path("BAD3.R1"));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            ReplaceOptions options;
            options.case_blind = true;
            for (int r = 0; r < rounds; ++r) {
                std::string base = (w == 3 ? "bad" : "set") + std::to_string(w);
                std::optional<std::size_t> failed =
                    replace_files(in(folder, {base + ".B1", base + ".R1", base + ".G1"}), options,
                                  contents("writer " + std::to_string(w) + " round " + std::to_string(r)));
                wrong += w == 3 ? failed != std::optional<std::size_t>(1) : failed.has_value();
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong, 0);
    std::set<std::string> expected{"BAD3.R1"};
    for (int w = 0; w < writers; ++w) {
        if (w == 3) continue;
        for (const char* plane : {".B1", ".R1", ".G1"}) expected.insert("set" + std::to_string(w) + plane);
    }
    EXPECT_EQ(names_in(folder), expected) << "nothing of the failed set, and no temporary file, is left";
    for (int w = 0; w < writers; ++w) {
        if (w == 3) continue;
        EXPECT_EQ(read_file(path("set" + std::to_string(w) + ".G1")),
                  "writer " + std::to_string(w) + " round " + std::to_string(rounds - 1) + " 2");
    }
}

}  // namespace

namespace {

// Sets reaching through links to the files of a set other threads write by its own names:
// those through links are put in place with no other set beside them, so the files behind
// both names stay one writer's picture, and the links stay links.
TEST_F(ReplaceFiles, SetsThroughLinksAndSetsBesideThemLeaveEachSetWhole) {
    constexpr int rounds = 60;
    const std::vector<std::string> planes{".B1", ".R1"};
    for (const std::string& plane : planes) fs::create_symlink("shared" + plane, path("alias" + plane));
    std::atomic<bool> writing{true};
    std::atomic<int> mixed{0};
    std::thread reader([&] {
        while (writing) {
            AnotherProgramsLock lock(folder);
            if (fs::exists(path("shared.B1")) &&
                read_file(path("shared.B1")).substr(0, 6) != read_file(path("shared.R1")).substr(0, 6)) {
                ++mixed;
            }
        }
    });
    std::vector<std::thread> threads;
    for (int w = 0; w < 6; ++w) {
        threads.emplace_back([&, w] {
            // Writers 0 and 1 reach the shared set through the links; the others write sets of their own.
            const std::string base = w == 0 ? "alias" : w == 1 ? "shared" : "own" + std::to_string(w);
            for (int r = 0; r < rounds; ++r) {
                std::vector<std::string> paths;
                for (const std::string& plane : planes) paths.push_back(path(base + plane));
                char tag[8];
                std::snprintf(tag, sizeof tag, "w%dr%02d", w, r);
                EXPECT_FALSE(replace_files(paths, {}, contents(tag)));
            }
        });
    }
    for (std::thread& t : threads) t.join();
    writing = false;
    reader.join();
    EXPECT_EQ(mixed, 0);
    for (const std::string& plane : planes) EXPECT_TRUE(fs::is_symlink(path("alias" + plane)));
    std::set<std::string> expected{"alias.B1", "alias.R1", "shared.B1", "shared.R1"};
    for (int w = 2; w < 6; ++w) {
        for (const std::string& plane : planes) expected.insert("own" + std::to_string(w) + plane);
    }
    EXPECT_EQ(names_in(folder), expected) << "no temporary file is left";
    EXPECT_EQ(read_file(path("own2.R1")), "w2r59 1");
}

}  // namespace
