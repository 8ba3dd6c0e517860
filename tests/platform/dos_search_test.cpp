/*
 * Checks the DOS file search and the attribute query against a real directory tree on the host.
 * Each test starts from the tree that SetUp builds, with PICS as the current directory of drive A.
 * The helper search runs one DosFindData through dos_find_first and dos_find_next until they
 * report no more, and names drops the attributes where they do not matter. Lists are compared in
 * order, so the listing order is part of what is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "dos_test_tree.h"
#include "platform/dos/dos.h"

namespace {

struct Found {
    std::string name;
    int attributes;
    bool operator==(const Found&) const = default;
};

// gtest prints a mismatching Found through this, a read-only file as ro.B1:21. Hex is a lasting
// stream setting, so it is put back to decimal for whatever is printed next.
std::ostream& operator<<(std::ostream& out, const Found& f) {
    return out << f.name << ":" << std::hex << f.attributes << std::dec;
}

// The default mask 0x37 sets bits 01, 02, 04, 10 and 20, so hidden entries and directories are
// listed unless a test passes a narrower one.
std::vector<Found> search(const std::string& pattern, int mask = 0x37) {
    std::vector<Found> found;
    DosFindData data;
    // dos_find_next gets nothing but data, so the same object must serve the whole search.
    for (bool more = dos_find_first(pattern, mask, data); more; more = dos_find_next(data)) {
        found.push_back({data.name, data.attributes});
        // A search that never ended would hang the test; this stops it at 101 entries, and the
        // comparison then fails.
        if (found.size() > 100) break;
    }
    return found;
}

std::vector<std::string> names(const std::vector<Found>& found) {
    std::vector<std::string> result;
    for (const Found& f : found) result.push_back(f.name);
    return result;
}

class DosSearch : public DosTree {
protected:
    void SetUp() override {
        // The base makes root, which file and directory build their host paths on, so it has to
        // run first.
        DosTree::SetUp();
        file("x.B1");
        directory("DIR");
        file("PICS/b.B1");
        file("PICS/A.b1");
        file("PICS/c.txt");
        file("PICS/noext");
        // A leading dot makes an entry hidden: this one is expected as 0x22, .git as 0x12.
        file("PICS/.secret.B1");
        file("PICS/ro.B1");
        read_only("PICS/ro.B1");
        directory("PICS/Sub");
        directory("PICS/.git");
        directory("PICS/empty");
        map_a("PICS");
    }
};

TEST_F(DosSearch, ListsDotsFirstThenEveryEntryInCaseBlindOrderWithItsAttributes) {
    // Case-blind order puts Sub after ro.B1, where plain byte order would put its capital S before
    // the small letters.
    const std::vector<Found> expected{
        {".", 0x10},     {"..", 0x10},    {".git", 0x12},  {".secret.B1", 0x22}, {"A.b1", 0x20}, {"b.B1", 0x20},
        {"c.txt", 0x20}, {"empty", 0x10}, {"noext", 0x20}, {"ro.B1", 0x21},      {"Sub", 0x10},
    };
    EXPECT_EQ(search("*.*"), expected);
    EXPECT_EQ(search("A:\\PICS\\*.*"), expected);
    EXPECT_EQ(search("\\pics/*.*"), expected);
    EXPECT_EQ(search("*.*"), expected) << "the same on every search";
}

TEST_F(DosSearch, TheMaskAdmitsHiddenAndDirectoryEntriesOnlyWhenTheirBitIsSet) {
    struct Case {
        int mask;
        std::vector<std::string> names;
    };
    // The read-only file is listed even at mask 0x00. The directory .git is hidden too and needs
    // both 02 and 10, so none of these masks shows it.
    const std::vector<Case> cases{
        {0x00, {"A.b1", "b.B1", "c.txt", "noext", "ro.B1"}},
        {0x21, {"A.b1", "b.B1", "c.txt", "noext", "ro.B1"}},
        {0x02, {".secret.B1", "A.b1", "b.B1", "c.txt", "noext", "ro.B1"}},
        {0x10, {".", "..", "A.b1", "b.B1", "c.txt", "empty", "noext", "ro.B1", "Sub"}},
        {0x08, {"A.b1", "b.B1", "c.txt", "noext", "ro.B1"}},  // no volume label here
    };
    for (const Case& c : cases) EXPECT_EQ(names(search("*.*", c.mask)), c.names) << "mask " << c.mask;
}

TEST_F(DosSearch, PatternsMatchDosStyleAndCaseBlind) {
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases{
        {"*.B1", {".secret.B1", "A.b1", "b.B1", "ro.B1"}},
        {"*.b1", {".secret.B1", "A.b1", "b.B1", "ro.B1"}},
        {"?.B1", {"A.b1", "b.B1"}},
        {"NOEXT", {"noext"}},
        {"noext.*", {"noext"}},
        {"*", {".", "..", ".git", ".secret.B1", "A.b1", "b.B1", "c.txt", "empty", "noext", "ro.B1", "Sub"}},
        {"s*", {"Sub"}},
        {"*.?xt", {"c.txt"}},
        {"*.XYZ", {}},
        {"", {}},
        {"A:\\PICS\\", {}},
        {"..\\*.*", {"DIR", "PICS", "x.B1"}},
        {"A:\\MISSING\\*.*", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(search(c.pattern)), c.names) << c.pattern;
}

TEST_F(DosSearch, ARootHasNoDotEntriesAndAnEmptyDirectoryOnlyThem) {
    EXPECT_EQ(search("A:\\*.*"), (std::vector<Found>{{"DIR", 0x10}, {"PICS", 0x10}, {"x.B1", 0x20}}));
    EXPECT_EQ(names(search("EMPTY\\*.*")), (std::vector<std::string>{".", ".."}));
    directory("void");
    dos_set_drives("A=" + host("void"), host("void"));
    DosFindData data;
    EXPECT_FALSE(dos_find_first("*.*", 0x37, data)) << "an empty root finds nothing at all";
}

// Host names are UTF-8 and come out as Shift-JIS; one with no Shift-JIS spelling is left out.
TEST_F(DosSearch, NamesAreShownInShiftJisAndUnconvertibleOnesAreLeftOut) {
    directory("JP");
    file(utf8(u8"JP/表.B1"));
    file(utf8(u8"JP/絵.B1"));
    file(utf8(u8"JP/😀.B1"));
    file("JP/\xFF\xFE.B1");
    ASSERT_TRUE(dos_change_directory("\\JP"));
    std::vector<std::string> found = names(search("*.B1"));
    std::vector<std::string> expected{"表.B1", "絵.B1"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    // Opening each name as listed shows that it leads back to its host file, even 表, whose second
    // byte is a backslash.
    for (const std::string& name : found) {
        int handle = dos_open(name, DosOpenMode::read_binary);
        EXPECT_GE(handle, 0) << name;
        dos_close(handle);
    }
}

TEST_F(DosSearch, GetAttributes) {
    struct Case {
        const char* name;
        int attributes;
    };
    const std::vector<Case> cases{
        {"Sub", 0x10},   {"A:\\PICS", 0x10},   {"..", 0x10},   {"A:\\", 0x10},  {"a.B1", 0x20},
        {"RO.b1", 0x21}, {".SECRET.b1", 0x22}, {".git", 0x12}, {"missing", -1}, {"missing\\a.b1", -1},
        {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(dos_get_attributes(c.name), c.attributes) << c.name;
}

}  // namespace
