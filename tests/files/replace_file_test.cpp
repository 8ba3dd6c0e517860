/*
 * Checks how a temporary name is derived: "$" goes before the extension, which is cut to three
 * characters, so .RDS gives .$RD; an extension already starting with "$" gets "~" instead.
 */
#include "files/replace_file.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplaceFile, TemporaryNameLiesBesideTheFileAndDiffersFromIt) {
    struct Case {
        const char* path;
        const char* temporary;
    };
    const Case cases[] = {
        {"FOO.B1", "FOO.$B1"},           {"A:\\PICS\\FOO.E1", "A:\\PICS\\FOO.$E1"},
        {"@DEFAULT.RDS", "@DEFAULT.$RD"}, {"NAME", "NAME.$$$"},
        {"A:\\DIR.X\\NAME", "A:\\DIR.X\\NAME.$$$"}, {"X.$RD", "X.~$R"},
        {"FOO.$$$", "FOO.~$$"},          {"END.", "END.$"},
    };
    for (const Case& c : cases) EXPECT_EQ(temporary_name(c.path), c.temporary) << c.path;
}

}  // namespace
