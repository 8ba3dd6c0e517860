// A folder mounted again and again as one drive: the drive follows what the folder's
// spelling stands for now, also when the folder has been made a link since.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "dos_test_tree.h"

namespace {

using DosMount = DosTree;

TEST_F(DosMount, AFolderMountedAgainIsLookedUpAgainWhenItIsAnotherFolder) {
    directory("first");
    directory("second");
    file("first/PIC.B1", "first");
    file("second/PIC.B1", "second");
    const std::string place = host("place");

    // Not there yet: the drive is not ready.
    dos_mount(1, place);
    EXPECT_EQ(dos_to_host_path("A:\\PIC.B1"), "");

    ASSERT_EQ(::symlink(host("first").c_str(), place.c_str()), 0);
    dos_mount(1, place);
    EXPECT_EQ(dos_to_host_path("A:\\PIC.B1"), host("first") + "/PIC.B1");
    dos_mount(1, place);
    EXPECT_EQ(dos_to_host_path("A:\\PIC.B1"), host("first") + "/PIC.B1");

    ASSERT_EQ(::unlink(place.c_str()), 0);
    ASSERT_EQ(::symlink(host("second").c_str(), place.c_str()), 0);
    dos_mount(1, place);
    EXPECT_EQ(dos_to_host_path("A:\\PIC.B1"), host("second") + "/PIC.B1");

    dos_mount(1, host("first"));
    EXPECT_EQ(dos_to_host_path("A:\\PIC.B1"), host("first") + "/PIC.B1");
}

}  // namespace
