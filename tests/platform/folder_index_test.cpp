// Case-blind lookups through the folder index: they find what is there now, whoever made it.
#include "platform/host/folder_index.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/folder_lock.h"
#include "program_run.h"

namespace {

namespace fs = std::filesystem;

class FolderIndex : public ::testing::Test {
protected:
    void SetUp() override { folder = make_temp_dir(); }
    std::string path(const std::string& name) const { return folder + "/" + name; }
    std::string folder;
};

TEST_F(FolderIndex, FindsTheFirstNameInByteOrderThatDiffersOnlyInCase) {
    for (const char* name : {"scene.b1", "Scene.B1", "other", "\xC3\xA9t\xC3\xA9.b1"}) write_file(path(name), "x");
    struct Case {
        const char* asked;
        const char* found;
    };
    const Case cases[] = {
        {"SCENE.B1", "Scene.B1"},
        {"scene.b1", "Scene.B1"},
        {"OTHER", "other"},
        {"OTHERS", ""},
        {"\xC3\xA9T\xC3\xA9.B1", "\xC3\xA9t\xC3\xA9.b1"},  // only ASCII letters fold
        {"\xC3\x89T\xC3\x89.B1", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(find_case_blind(folder, c.asked), c.found) << c.asked;
    EXPECT_EQ(find_case_blind(folder + "/missing", "x"), "");
    EXPECT_EQ(find_case_blind(path("other"), "x"), "") << "a file is no folder";
}

// Made by another program, or by this one without a note: the next look sees it at once.
TEST_F(FolderIndex, SeesChangesMadeBehindItsBack) {
    write_file(path("first"), "x");
    ASSERT_EQ(find_case_blind(folder, "FIRST"), "first");
    for (int i = 0; i < 50; ++i) {
        const std::string name = "made" + std::to_string(i);
        write_file(path(name), "x");
        ASSERT_EQ(find_case_blind(folder, "MADE" + std::to_string(i)), name);
        fs::remove(path(name));
        ASSERT_EQ(find_case_blind(folder, "MADE" + std::to_string(i)), "");
    }
    fs::rename(folder, folder + ".moved");
    fs::create_directory(folder);
    EXPECT_EQ(find_case_blind(folder, "FIRST"), "") << "another folder under the same name";
    fs::rename(folder + ".moved/first", path("First"));
    EXPECT_EQ(find_case_blind(folder, "first"), "First");
}

TEST_F(FolderIndex, NotedChangesAreFoundAndOthersBeforeThemAreNotLost) {
    write_file(path("a"), "x");
    ASSERT_EQ(find_case_blind(folder, "A"), "a");
    auto create = [&](const std::string& name) {
        return change_folder({folder, name, "", true}, [&] {
            std::FILE* file = std::fopen(path(name).c_str(), "w");
            return file && std::fclose(file) == 0;
        });
    };
    ASSERT_TRUE(create("Noted"));
    EXPECT_EQ(find_case_blind(folder, "NOTED"), "Noted");
    // Someone else's file, then a noted change: the listing was already out of date, so it
    // is not taken as right.
    write_file(path("theirs"), "x");
    ASSERT_TRUE(create("mine"));
    EXPECT_EQ(find_case_blind(folder, "THEIRS"), "theirs");
    EXPECT_EQ(find_case_blind(folder, "MINE"), "mine");
    ASSERT_TRUE(change_folder({folder, "", "mine", true}, [&] { return ::unlink(path("mine").c_str()) == 0; }));
    EXPECT_EQ(find_case_blind(folder, "MINE"), "");
    EXPECT_FALSE(change_folder({folder, "never", "", true}, [] { return false; }));
    EXPECT_EQ(find_case_blind(folder, "NEVER"), "") << "a change that failed is not noted";
}

// Threads looking in one large folder at once, each for names of its own: one of them lists it
// while the others wait, and every one finds what is there.
TEST_F(FolderIndex, ThreadsLookingInOneFolderAtOnceAllFindWhatIsThere) {
    constexpr int files = 3000, threads = 8;
    for (int i = 0; i < files; ++i) write_file(path("Pic" + std::to_string(i) + ".b1"), "");
    std::atomic<int> wrong{0};
    std::vector<std::thread> lookers;
    for (int t = 0; t < threads; ++t) {
        lookers.emplace_back([&, t] {
            for (int i = t; i < files; i += threads * 50) {
                if (find_case_blind(folder, "PIC" + std::to_string(i) + ".B1") != "Pic" + std::to_string(i) + ".b1")
                    ++wrong;
                if (!find_case_blind(folder, "PIC" + std::to_string(i) + ".R1").empty()) ++wrong;
            }
        });
    }
    for (std::thread& looker : lookers) looker.join();
    EXPECT_EQ(wrong, 0);
}

// While threads of this process hold the folder, their noted changes are what lookups go by;
// what others did before the first took hold, or do after the last let go, is still seen.
TEST_F(FolderIndex, AHeldFolderGoesByItsHoldersNotesAndIsSeenAfreshAfter) {
    write_file(path("before"), "x");
    ASSERT_EQ(find_case_blind(folder, "BEFORE"), "before");
    write_file(path("theirs"), "x");  // no note, before anyone holds the folder
    {
        FolderHolds first = hold_folders({folder});
        ASSERT_TRUE(first.all_held);
        EXPECT_EQ(find_case_blind(folder, "THEIRS"), "theirs");
        std::thread second([&] {
            FolderHolds mine = hold_folders({folder});
            EXPECT_TRUE(change_folder({folder, "Made", "", true}, [&] {
                write_file(path("Made"), "x");
                return true;
            }));
        });
        second.join();
        EXPECT_EQ(find_case_blind(folder, "MADE"), "Made");
        EXPECT_EQ(held_folder_lists(folder, "made"), std::optional<bool>(true));
        EXPECT_EQ(held_folder_lists(folder, "never.b1"), std::optional<bool>(false));
        EXPECT_TRUE(change_folder({folder, "", "before", true}, [&] { return ::unlink(path("before").c_str()) == 0; }));
        EXPECT_EQ(find_case_blind(folder, "BEFORE"), "");
    }
    EXPECT_EQ(find_case_blind(folder, "made"), "Made") << "the notes stand once the folder is let go";
    EXPECT_EQ(held_folder_lists(folder, "made"), std::nullopt) << "a folder no longer held is asked again";
    write_file(path("later"), "x");
    EXPECT_EQ(find_case_blind(folder, "LATER"), "later");
}

}  // namespace
