/*
 * Checks the picture file selector against real directories: how the list is built, how drives
 * change, what choosing or leaving gives back, and how the title is shortened. Each tree test
 * creates its files under a fresh temporary root and maps them to DOS drives with start_in. It
 * then either calls the list and drive functions directly or plays a key script through the whole
 * selector. Drive B has no directory behind it, which gives a drive that is listed but not ready.
 */
#include "textui/file_selector.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fresh_machine.h"
#include "platform/dos/dos.h"
#include "platform/machine.h"
#include "program_run.h"
#include "screen_cells.h"
#include "screen_watch.h"
#include "textui/error_report.h"

namespace {

using namespace test_keys;
using Items = std::vector<std::pair<std::string, int>>;

// Drives A and C are directories of a temporary tree; B is mapped to one that is missing.
class SelectorTree : public FreshMachine {
protected:
    // The base class sets up first. The assertion stops the test if no temporary directory could
    // be made, before any path is built on an empty root.
    void SetUp() override {
        FreshMachine::SetUp();
        root = make_temp_dir();
        ASSERT_FALSE(root.empty());
        directory("a");
        directory("c");
    }

    std::string host(const std::string& relative) const { return root + "/" + relative; }
    void file(const std::string& relative) const { write_file(host(relative), "x"); }
    void directory(const std::string& relative) const { std::filesystem::create_directories(host(relative)); }
    // Current directory: `relative` below drive A.
    void start_in(const std::string& relative = "") const {
        // The second argument is the host directory that becomes the current one, so
        // start_in("PICS") gives A:\PICS. Drive B is mapped but its directory is not created.
        dos_set_drives("A=" + host("a") + ";B=" + host("missing") + ";C=" + host("c"),
                       relative.empty() ? host("a") : host("a/" + relative));
    }

    std::string root;
};

// Copies the first count entries into strings of its own; count must be what build_file_list
// returned.
Items listed(int count) {
    Items items;
    for (int k = 0; k < count; ++k) items.emplace_back(file_list_names()[k], file_list_flags()[k]);
    return items;
}

// A drive's flag is 256 plus its number, A being 1. B is expected too: a missing directory does
// not take a drive off the list.
Items with_drives(Items items) {
    items.insert(items.end(), {{"[A:]", 257}, {"[B:]", 258}, {"[C:]", 259}});
    return items;
}

TEST_F(SelectorTree, ListsDirectoriesAndPictureSetsThenTheDrives) {
    directory("a/PICS/SUB");
    directory("a/PICS/.cache");
    file("a/PICS/FOO.B1");
    file("a/PICS/FOO.R1");
    file("a/PICS/bar.b1");
    file("a/PICS/.old.B1");
    file("a/PICS/NOTE.TXT");
    file("a/PICS/LOCKED.B1");
    ::chmod(host("a/PICS/LOCKED.B1").c_str(), 0444);
    start_in("PICS");

    // Only the .B1 file stands for a picture, so FOO.R1 and NOTE.TXT are left out. Names sort
    // without regard to case, bar before FOO. The flags are DOS attribute bits added up: .cache is
    // 10h directory + 02h hidden = 12h, and the write-protected LOCKED.B1 is 20h + 01h = 21h.
    const int count = build_file_list("*.*");
    // Hidden entries are those whose host names begin with a dot; they are listed too.
    EXPECT_EQ(listed(count), with_drives({{"..\\", 16},
                                          {".cache\\", 0x12},
                                          {".old.B1", 0x22},
                                          {"bar.b1", 0x20},
                                          {"FOO.B1", 0x20},
                                          {"LOCKED.B1", 0x21},
                                          {"SUB\\", 0x10}}));
}

TEST_F(SelectorTree, NoFilesOnlyWhenTheSearchFindsNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> entries;  // below drive A; a directory ends in "/"
        std::string current;
        Items expected;
    };
    // "No files" needs a search without any result. In the third case files are found but none is
    // a .B1, so only the drives remain; in the fourth the parent entry counts as a result.
    const Case cases[] = {
        {"empty root", {}, "", with_drives({{"No files", 336}})},
        {"root: no parent", {"X.B1", "D/Y.B1"}, "", with_drives({{"D\\", 0x10}, {"X.B1", 0x20}})},
        {"only other kinds in a root", {"NOTE.TXT", "X.R1"}, "", with_drives({})},
        {"empty subdirectory", {"E/"}, "E", with_drives({{"..\\", 16}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drive A is emptied for each case, so entries of the case before cannot appear in the
        // list.
        std::filesystem::remove_all(host("a"));
        directory("a");
        for (const std::string& entry : c.entries) {
            if (entry.back() == '/') directory("a/" + entry);
            else file("a/" + entry);
        }
        start_in(c.current);
        EXPECT_EQ(listed(build_file_list("*.*")), c.expected);
    }
}

TEST_F(SelectorTree, AFullDirectoryKeepsRoomForEveryDrive) {
    directory("a/BIG");
    // Counting from 1000 keeps every number at four digits, so name order is number order. After
    // the parent entry, item n is P(999 + n): item 188 is P1187.
    for (int k = 0; k < 300; ++k) file("a/BIG/P" + std::to_string(1000 + k) + ".B1");
    start_in("BIG");
    const int count = build_file_list("*.*");
    ASSERT_EQ(count, file_list_capacity);
    const Items items = listed(count);
    EXPECT_EQ(items[0], (Items::value_type{"..\\", 16}));
    EXPECT_EQ(items[1].first, "P1000.B1");
    EXPECT_EQ(items[188].first, "P1187.B1");
    // The files are cut off early enough for the three drives to keep the last places.
    EXPECT_EQ(Items(items.end() - 3, items.end()), with_drives({}));
}

TEST_F(SelectorTree, ChangingDriveGoesToItsRootOrReportsItNotReady) {
    directory("a/PICS");
    directory("c/DEEP");
    start_in("PICS");
    ASSERT_TRUE(dos_change_directory("C:\\DEEP"));

    EXPECT_EQ(change_drive(3), 0);
    EXPECT_EQ(dos_get_drive(), 3);
    EXPECT_EQ(dos_current_directory(), "C:\\");

    dos_set_drive(1);
    const int bells = machine().bells;
    // The one Enter closes the error box that the missing drive brings up.
    watch_keys({enter});
    EXPECT_EQ(change_drive(2), -1);
    EXPECT_EQ(dos_get_drive(), 1);
    // The failed change leaves both the drive and its directory as they were.
    EXPECT_EQ(dos_current_directory(), "A:\\PICS");
    EXPECT_EQ(error_drive(), 2);
    EXPECT_EQ(machine().bells, bells + 1);
    ASSERT_FALSE(seen_screens().empty());
    EXPECT_EQ(shown_text(seen_screens()[0].text, 11, 23, 36), " ドライブ B: の準備ができていません ");
}

struct Choice {
    const char* name;
    std::vector<uint16_t> keys;
    int result;
    std::string path;  // when chosen
};

// A letter moves to an entry that starts with it, and Enter opens a directory or drive, or asks
// about a file. The question starts on no, hence Y before the last Enter; a plain Enter there
// returns to the list.
TEST_F(SelectorTree, ChoosingGivesThePathWithoutExtensionAndPutsTheDirectoryBack) {
    directory("a/PICS/SUB");
    file("a/PICS/SUB/lower.b1");
    file("a/PICS/FOO.B1");
    file("a/TOP.B1");
    directory("c/ON_C");
    file("c/ON_C/CPIC.B1");
    // In A:\PICS: ..\ FOO.B1 SUB\ [A:] [B:] [C:]
    const Choice cases[] = {
        {"FOO.B1 here", {key('F'), enter, key('Y'), enter}, 1, "A:\\PICS\\FOO"},
        {"in the root", {enter, key('T'), enter, key('Y'), enter}, 1, "A:\\TOP"},
        {"lower case, one down", {key('S'), enter, right, enter, key('Y'), enter}, 1, "A:\\PICS\\SUB\\lower"},
        {"another drive",
         {right, right, right, right, right, enter, key('O'), enter, key('C'), enter, key('Y'), enter},
         1,
         "C:\\ON_C\\CPIC"},
        {"no, then ESC", {key('F'), enter, enter, esc}, -1, ""},
        {"ESC after browsing", {right, right, right, right, right, enter, key('O'), enter, esc}, -1, ""},
    };
    for (const Choice& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from A:\PICS again.
        start_in("PICS");
        feed_keys(c.keys);
        std::string path = "unchanged";
        EXPECT_EQ(select_picture_file("*.*", path), c.result);
        EXPECT_EQ(keys_taken(), static_cast<int>(c.keys.size()));
        // The path is checked only when a file was chosen.
        if (c.result >= 0) {
            EXPECT_EQ(path, c.path);
        }
        // Holds after a choice on drive C as well as after ESC there: browsing must not move the
        // caller's current directory.
        EXPECT_EQ(dos_get_drive(), 1);
        EXPECT_EQ(dos_current_directory(), "A:\\PICS");
        EXPECT_EQ(file_list_names()[0], nullptr) << "the list is released";
    }
}

TEST_F(SelectorTree, ADeepDirectoryIsShortenedInTheTitleOnly) {
    const std::string deep = "DIRECTORY_ONE/DIRECTORY_TWO/DIRECTORY_THREE/DIRECTORY_FOUR";
    directory("a/" + deep);
    file("a/" + deep + "/FOO.B1");
    start_in(deep);
    // 61 bytes, 5 more than the title's 56 cells. The title becomes three dots and the last 53
    // bytes, while the path returned keeps the full directory.
    const std::string full = "A:\\DIRECTORY_ONE\\DIRECTORY_TWO\\DIRECTORY_THREE\\DIRECTORY_FOUR";
    ASSERT_EQ(dos_current_directory(), full);
    watch_keys({key('F'), enter, key('Y'), enter});
    std::string path;
    EXPECT_EQ(select_picture_file("*.*", path), 1);
    EXPECT_EQ(path, full + "\\FOO");
    ASSERT_FALSE(seen_screens().empty());
    EXPECT_EQ(shown_text(seen_screens()[0].text, 2, 3, 56), "..." + full.substr(full.size() - 53));
}

TEST(SelectorTitle, FitsTheWindowCutOnACharacterBoundary) {
    const std::string x52(52, 'X');
    struct Case {
        const char* name;
        std::string directory;
        std::string title;
    };
    // Up to 56 bytes stay whole; a longer name keeps its last 53 behind three dots. In the first
    // double-byte case the last 53 of 60 bytes would begin with the second byte of the character,
    // so only the 52 X's stay and the title has 55 bytes. One more letter in front and one X less
    // put the cut just before the character, which is kept.
    const Case cases[] = {
        {"a root", "A:\\", "A:\\"},
        {"56 bytes as they are", "A:\\" + std::string(53, 'X'), "A:\\" + std::string(53, 'X')},
        {"57 bytes lose their front", "A:\\P" + std::string(53, 'X'), "..." + std::string(53, 'X')},
        // The cut would fall between the two bytes of "ソ" (83h 5Ch): the whole character goes.
        {"double-byte character",
         "A:\\ABC"
         "ソ" +
             x52,
         "..." + x52},
        {"double-byte character kept",
         "A:\\ABCD"
         "ソ" +
             std::string(51, 'X'),
         "..."
         "ソ" +
             std::string(51, 'X')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string title = selector_title(c.directory);
        EXPECT_EQ(title, c.title);
        EXPECT_LE(title.size(), 56u);
    }
}

}  // namespace
