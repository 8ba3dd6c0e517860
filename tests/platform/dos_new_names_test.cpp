/*
 * Holds dos_can_name_file to a table of paths, each with the verdict expected for making a file
 * there; the path labels a failing row.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/dos.h"

namespace {

TEST(DosNewNames, WhatDosWouldRefuseToMake) {
    struct Case {
        std::string path;
        bool allowed;
    };
    // The name proper starts after the drive or the last separator, so A:.B1 and DEEP\.B1 both
    // come down to .B1, which has nothing before its dot. A.B.B1 passes: a second dot alone is no
    // bar.
    const Case cases[] = {
        {"OUT.B1", true},
        {"A:\\PICS\\out.b1", true},
        {"PIC-2+3.B1", true},
        {"A.B.B1", true},
        {"\x83\x7C\x83\x8B.B1", true},  // "ポル": the trail byte of ポ is 7Ch, no "|"
        {"\x95\x5C.B1", true},          // "表": its trail byte is "\"
        {"A:.B1", false},
        {"DEEP\\.B1", false},
        {"DEEP/.B1", false},
        {".B1", false},
        {"..B1", false},
        {"*.B1", false},
        {"OU?.B1", false},
        {"<.B1", false},
        {">.B1", false},
        {"|.B1", false},
        {"\"Q\".B1", false},
        {"MY PIC.B1", false},
        {" .B1", false},
        {"A:B:C.B1", false},
        {"TAB\t.B1", false},
        {std::string("ESC\x1b[2J.B1"), false},
        {"DEL\x7F.B1", false},
        {"OUT.B 1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(dos_can_name_file(c.path), c.allowed) << c.path;
}

}  // namespace
