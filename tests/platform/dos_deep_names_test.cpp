// Names several directories deep: spelled as the host spells them, or not, in part or whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

#include "dos_test_tree.h"
#include "platform/dos/dos.h"

namespace {

class DosDeepNames : public DosTree {
protected:
    void SetUp() override {
        DosTree::SetUp();
        // The tree relies on a host file system that tells case apart: lower.b1 and LOWER.B1 must
        // exist side by side.
        file("Deep/Er/File.B1");
        file("Deep/Er/lower.b1");
        file("Deep/Er/LOWER.B1");
        file("Deep/plain");
        // A link without a target has a directory entry, so its name can be matched, but it cannot
        // be entered.
        ASSERT_EQ(::symlink("nowhere", host("Deep/dangling").c_str()), 0);
        map_a();
    }
};

TEST_F(DosDeepNames, EachPartIsTheHostsSpellingOrAsGiven) {
    struct Case {
        const char* name;
        const char* host;  // below the tree's root
    } cases[] = {
        {"\\Deep\\Er\\File.B1", "Deep/Er/File.B1"},
        {"\\Deep\\Er\\FILE.b1", "Deep/Er/File.B1"},
        {"\\DEEP\\er\\file.b1", "Deep/Er/File.B1"},
        {"\\Deep\\Er\\Lower.B1", "Deep/Er/LOWER.B1"},  // of two, the first in byte order
        {"\\Deep\\Er\\New.B1", "Deep/Er/New.B1"},
        {"\\deep\\NEW\\X.B1", "Deep/NEW/X.B1"},
        {"\\Deep\\plain\\X", "Deep/plain/X"},
        {"\\Deep\\dangling\\X", "Deep/dangling/X"},
    };
    // The parts are matched from the left. In "\deep\NEW\X.B1" the first takes the host's "Deep";
    // NEW isn't there, so it and what follows stay as given.
    for (const Case& c : cases) EXPECT_EQ(dos_to_host_path(c.name), host(c.host)) << c.name;
}

TEST_F(DosDeepNames, FoundDirectoriesTakeTheHostsSpelling) {
    // The names start at the root, so a change made in one round doesn't affect the next.
    for (const char* name : {"\\Deep\\Er", "\\Deep\\ER", "\\DEEP\\er"}) {
        ASSERT_TRUE(dos_change_directory(name)) << name;
        EXPECT_EQ(dos_current_directory(), "A:\\Deep\\Er") << name;
    }
    EXPECT_FALSE(dos_change_directory("\\Deep\\plain"));
    EXPECT_LT(dos_get_attributes("\\Deep\\dangling\\X"), 0);
    EXPECT_EQ(dos_get_attributes("\\Deep\\er\\file.b1"), dos_attribute_archive);
}

}  // namespace
