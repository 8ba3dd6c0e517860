/*
 * Tests how DOS names, drives and current directories map to host paths and back. dos_set_drives,
 * or the environment on first use, fills a drive table in the machine's state; dos_to_host_path,
 * dos_open and dos_change_directory then resolve names against it. Each drive has its own current
 * directory, and one drive is current, so a step can alter what later relative names mean. Drives
 * are numbered from 1 for A. The splitting and joining of paths at the end works on text alone and
 * needs no drive.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "dos_test_tree.h"
#include "platform/dos/dos.h"
#include "platform/machine.h"

namespace {

// The DOS name of a host path on a drive A that is the host's root.
std::string on_host_root(std::string path) {
    // Replacing single bytes is enough for the host paths built here; the result holds only while
    // drive A is mapped to "/".
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return "A:" + path;
}

class DosNames : public DosTree {
protected:
    void SetUp() override {
        DosTree::SetUp();
        file("foo.B1");
        file("PICS/Bar.b1");
        directory("PICS/sub");
        file(utf8(u8"PICS/表.B1"));  // 表 is 95h 5Ch in Shift-JIS: its trail byte is "\"
    }
};

TEST_F(DosNames, NamesResolveCaseBlindWithDotsDrivesAndBothSeparators) {
    // PICS becomes the current directory, so "BAR.B1" is looked up there and "..\FOO.b1" in the
    // tree's root.
    map_a("PICS");
    struct Case {
        const char* name;
        std::string host;  // relative to the tree's root
    };
    // The separator must be found by characters and not by bytes: the second byte of 表 is 5Ch and
    // would otherwise cut the name in two.
    const std::vector<Case> cases{
        {"BAR.B1", "PICS/Bar.b1"},
        {"bar.b1", "PICS/Bar.b1"},
        {"Bar.b1", "PICS/Bar.b1"},
        {"..\\FOO.b1", "foo.B1"},
        {"A:\\FOO.B1", "foo.B1"},
        {"a:/foo.b1", "foo.B1"},
        {"\\pics\\.\\SUB\\..\\bar.B1", "PICS/Bar.b1"},
        {"/PICS//Sub/", "PICS/sub"},
        {"..\\..\\..\\foo.b1", "foo.B1"},  // ".." stops at the root
        {"A:..\\foo.b1", "foo.B1"},        // relative to drive A's current directory
        {"SUB", "PICS/sub"},
        {"\\", ""},
        {"表.b1", utf8(u8"PICS/表.B1")},
        {"A:\\PICS\\表.B1", utf8(u8"PICS/表.B1")},
        {"NEW\\Name.Txt", "PICS/NEW/Name.Txt"},  // not there: the name as given
    };
    for (const Case& c : cases) {
        // The drive's root comes back as the mapped folder without a slash at its end, so it can't
        // be built with host().
        std::string expected = c.host.empty() ? root : host(c.host);
        EXPECT_EQ(dos_to_host_path(c.name), expected) << c.name;
    }
    EXPECT_EQ(dos_to_host_path(""), "");
    EXPECT_EQ(dos_to_host_path("Q:\\FOO.B1"), "") << "no drive Q";
}

TEST_F(DosNames, ExistingFileIsFoundWhateverTheCaseAndANewFileKeepsTheCaseGiven) {
    map_a();
    int handle = dos_open("FOO.b1", DosOpenMode::write_binary);
    ASSERT_GE(handle, 0);
    ASSERT_TRUE(dos_write_block(handle, "new", 3));
    ASSERT_TRUE(dos_close(handle));
    // Opening for writing went to the file that was there and replaced its content; no second file
    // with the other spelling may appear.
    EXPECT_EQ(read_file(host("foo.B1")), "new");
    EXPECT_FALSE(host_exists("FOO.b1"));

    handle = dos_open("pics\\NewFile.Txt", DosOpenMode::write_text);
    ASSERT_GE(handle, 0);
    ASSERT_TRUE(dos_close(handle));
    EXPECT_TRUE(host_exists("PICS/NewFile.Txt"));
    EXPECT_GE(dos_get_attributes("PICS\\NEWFILE.TXT"), 0);
}

TEST_F(DosNames, DrivesMissingAFileOrUnmappedAreNotReadyAndCallTheHandler) {
    file("plain.txt");
    directory("E");
    dos_set_critical_error_handler(count_critical_error);
    // A is a folder, B is missing, C is a plain file, D has no entry and E is a folder. The count
    // is 5 because it goes up to the highest letter, gaps included.
    dos_set_drives("A=" + root + ";B=" + host("missing") + ";C=" + host("plain.txt") + ";E=" + host("E"), root);
    EXPECT_EQ(dos_drive_count(), 5);
    struct Case {
        const char* root;
        bool ready;
    };
    const std::vector<Case> cases{
        {"A:\\", true}, {"B:\\", false}, {"C:\\", false}, {"D:\\", false}, {"E:\\", true},
    };
    for (const Case& c : cases) {
        // The counter is shared between rounds. On a drive that isn't ready, each of the three
        // calls below, change directory, find and open, adds exactly 1, hence 1 and then 3.
        critical_errors = 0;
        EXPECT_EQ(dos_change_directory(c.root), c.ready) << c.root;
        EXPECT_EQ(critical_errors, c.ready ? 0 : 1) << c.root;
        DosFindData found;
        dos_find_first(std::string(c.root) + "*.*", 0x37, found);
        EXPECT_EQ(dos_open(std::string(c.root) + "X", DosOpenMode::write_binary) >= 0, c.ready) << c.root;
        EXPECT_EQ(critical_errors, c.ready ? 0 : 3) << c.root;
    }
    // The loop ended on drive E, yet A is still current: a path with a drive letter changes that
    // drive's directory only.
    EXPECT_EQ(dos_get_drive(), 1) << "changing another drive's directory leaves the current drive";
    EXPECT_FALSE(dos_change_directory("F:\\")) << "beyond the last drive";
}

TEST_F(DosNames, StartsInTheDriveAndDirectoryHoldingTheWorkingDirectory) {
    directory("B/PICS/deep");
    struct Case {
        std::string table;
        std::string working;
        int drive;
        std::string current;
        bool told = false;  // the start-up is told what is wrong
    };
    // When more than one drive holds the working directory, the deeper folder wins, whatever the
    // order in the table: with A at "/" and B at its own folder, B is chosen. An empty table maps
    // A to the host's root. A slash at the end of an entry and ".." in the working directory make
    // no difference.
    const std::vector<Case> cases{
        {"", root, 1, on_host_root(root)},
        {"A=/;B=" + host("B"), host("B/PICS/deep"), 2, "B:\\PICS\\deep"},
        {"B=" + host("B") + ";A=/", host("B"), 2, "B:\\"},
        {"A=" + host("B"), "/", 1, "A:\\", true},  // on no drive: the root of A
        {"A=" + host("B") + "/", host("B/PICS/../PICS"), 1, "A:\\PICS"},
        {"A=" + host("B") + ";B:/x;C=", host("B/PICS"), 1, "A:\\PICS", true},  // the bad entries are left out
    };
    for (const Case& c : cases) {
        const std::string problem = dos_set_drives(c.table, c.working);
        EXPECT_EQ(dos_get_drive(), c.drive) << c.table << " " << c.working;
        EXPECT_EQ(dos_current_directory(), c.current) << c.table << " " << c.working;
        // The returned text is empty when nothing is wrong. A bad entry is reported, but the good
        // ones still take effect.
        EXPECT_EQ(!problem.empty(), c.told) << c.table << " " << c.working << ": " << problem;
    }
    dos_set_drives("", "/");
    EXPECT_EQ(dos_drive_count(), 1);
    EXPECT_EQ(dos_to_host_path("A:\\"), "/");
    // The way back depends on the table set just above, where A is the host's root.
    EXPECT_EQ(host_to_dos_path(root + "/B/PICS"), on_host_root(root + "/B/PICS"));
}

TEST_F(DosNames, TheDriveTableComesFromTheEnvironmentOnFirstUse) {
    directory("B");
    ::setenv("DOTWEAVE_DRIVES", ("A=" + root + ";C=" + host("B")).c_str(), 1);
    // The reset discards the drive table, so the next call reads the variable again; setting it
    // alone would not change a table already in use.
    reset_machine();
    // C is the highest letter in the table, so the count is 3 even though B has no folder.
    EXPECT_EQ(dos_drive_count(), 3);
    EXPECT_EQ(dos_to_host_path("C:\\X"), host("B/X"));
    ::unsetenv("DOTWEAVE_DRIVES");
    // Needed a second time, or the table made from the old value would remain in force.
    reset_machine();
    EXPECT_EQ(dos_drive_count(), 1);
    EXPECT_EQ(dos_to_host_path("A:\\"), "/");
}

TEST_F(DosNames, ChangeDirectoryFollowsDosRules) {
    map_a();
    struct Step {
        const char* path;
        bool ok;
        const char* current;
    };
    // The steps build on one another, so their order matters. After a failure the directory must
    // be the one before it, and names come back in the host's spelling: "SUB" gives "sub".
    const std::vector<Step> steps{
        {"pics", true, "A:\\PICS"},
        {"SUB", true, "A:\\PICS\\sub"},
        {"..", true, "A:\\PICS"},
        {"missing", false, "A:\\PICS"},
        {"Bar.b1", false, "A:\\PICS"},  // a file
        {"", false, "A:\\PICS"},
        {"\\", true, "A:\\"},
        {"..", true, "A:\\"},  // never above the root
        {"a:/Pics/sub/", true, "A:\\PICS\\sub"},
        {"A:\\", true, "A:\\"},
        {"A:PICS", true, "A:\\PICS"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(dos_change_directory(s.path), s.ok) << s.path;
        EXPECT_EQ(dos_current_directory(), s.current) << s.path;
    }
}

TEST_F(DosNames, EachDriveKeepsItsCurrentDirectory) {
    directory("A/PICS");
    directory("B/DOCS");
    file("B/DOCS/note.txt");
    dos_set_drives("A=" + host("A") + ";B=" + host("B"), host("A"));
    ASSERT_TRUE(dos_change_directory("PICS"));
    // This sets B's directory while A stays current. "B:NOTE.TXT" below has no leading separator,
    // so it starts from that directory.
    ASSERT_TRUE(dos_change_directory("B:\\docs"));
    EXPECT_EQ(dos_get_drive(), 1);
    EXPECT_EQ(dos_current_directory(), "A:\\PICS");
    EXPECT_EQ(dos_to_host_path("B:NOTE.TXT"), host("B/DOCS/note.txt"));

    // Switching drives brings back the directory each was left in, so a plain name now means a
    // file on B.
    dos_set_drive(2);
    EXPECT_EQ(dos_current_directory(), "B:\\DOCS");
    EXPECT_EQ(dos_to_host_path("note.txt"), host("B/DOCS/note.txt"));
    dos_set_drive(1);
    EXPECT_EQ(dos_current_directory(), "A:\\PICS");
    dos_set_drive(3);
    EXPECT_EQ(dos_get_drive(), 1) << "a drive that does not exist is ignored";
}

TEST(DosPaths, SplitAndJoin) {
    struct Case {
        const char* path;
        DosPathParts parts;
    };
    // The drive keeps its colon, the directory its separators at both ends and the extension its
    // dot. The extension starts at the last dot of the name, so "foo.tar.gz" gives "foo.tar" and
    // ".gz"; a dot in a directory doesn't count, and ".." is a name without extension.
    const std::vector<Case> cases{
        {"A:\\PICS\\FOO.B1", {"A:", "\\PICS\\", "FOO", ".B1"}},
        {"A:\\FOO.B1", {"A:", "\\", "FOO", ".B1"}},
        {"FOO", {"", "", "FOO", ""}},
        {"b:foo.tar.gz", {"b:", "", "foo.tar", ".gz"}},
        {"..\\X.RDS", {"", "..\\", "X", ".RDS"}},
        {"A:/pics/sub/", {"A:", "/pics/sub/", "", ""}},
        {"\\DIR.X\\NAME", {"", "\\DIR.X\\", "NAME", ""}},
        {"A:\\PICS\\..", {"A:", "\\PICS\\", "..", ""}},
        {"表\\ソ.B1", {"", "表\\", "ソ", ".B1"}},  // both end in the byte 5Ch
    };
    for (const Case& c : cases) {
        DosPathParts parts = dos_split_path(c.path);
        EXPECT_EQ(parts.drive, c.parts.drive) << c.path;
        EXPECT_EQ(parts.directory, c.parts.directory) << c.path;
        EXPECT_EQ(parts.name, c.parts.name) << c.path;
        EXPECT_EQ(parts.extension, c.parts.extension) << c.path;
        // Joining the parts must give back the path exactly, including forward slashes and the
        // case of the drive letter.
        EXPECT_EQ(dos_join_path(parts), c.path) << c.path;
    }
    DosPathParts parts = dos_split_path("A:\\PICS\\FOO.B1");
    // With an empty extension no dot is added.
    parts.extension.clear();
    EXPECT_EQ(dos_join_path(parts), "A:\\PICS\\FOO");
    // Parts put together by hand may lack the separator after the directory and the dot before the
    // extension; both are filled in.
    EXPECT_EQ(dos_join_path({"A:", "\\PICS", "FOO", "B1"}), "A:\\PICS\\FOO.B1");
}

}  // namespace
