/*
 * Checks that power_on_machine fills page zero of the machine's graphics from the plane files
 * named by DOTWEAVE_SCREEN, and whether it returns a message. Each test sets the variable first,
 * powers the machine on, then reads the pages.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fresh_machine.h"
#include "platform/headless/power_on.h"
#include "platform/machine.h"
#include "program_run.h"

namespace {

class PowerOn : public FreshMachine {
protected:
    // The environment belongs to the whole process, so a value left set would reach the tests that
    // run after.
    void TearDown() override { unsetenv("DOTWEAVE_SCREEN"); }
    std::string dir = make_temp_dir();
};

TEST_F(PowerOn, PageZeroHoldsThePlaneFilesNamedInTheEnvironment) {
    write_file(dir + "/LEFT.B1", std::string(32000, '\x11'));
    write_file(dir + "/LEFT.r1", std::string(100, '\x22'));    // lower-case, short
    write_file(dir + "/LEFT.E1", std::string(40000, '\x44'));  // longer than a plane shows
    write_file(dir + "/LEFT.e1", std::string(32000, '\x55'));  // upper case wins
    setenv("DOTWEAVE_SCREEN", (dir + "/LEFT").c_str(), 1);
    EXPECT_EQ(power_on_machine(), "") << "some planes are enough";
    const Page& page = machine().graphics.pages[0];
    EXPECT_EQ(page[0][0], 0x11);
    EXPECT_EQ(page[0][31999], 0x11);
    // The first byte past the 32000 that a file can fill; it stays zero on plane 3 too, whose file
    // has 40000.
    EXPECT_EQ(page[0][32000], 0x00);
    EXPECT_EQ(page[1][99], 0x22);
    EXPECT_EQ(page[1][100], 0x00);
    EXPECT_EQ(page[2], Plane{}) << "the missing green plane stays black";
    EXPECT_EQ(page[3][31999], 0x44);
    EXPECT_EQ(page[3][32000], 0x00);
    EXPECT_EQ(machine().graphics.pages[1][0], Plane{});
}

TEST_F(PowerOn, WithoutAPictureTheScreenStaysBlack) {
    for (const char* value : {"", "/nonexistent/NONE"}) {
        setenv("DOTWEAVE_SCREEN", value, 1);
        EXPECT_EQ(power_on_machine().empty(), *value == '\0') << "a set that is not there is named";
        for (const Plane& plane : machine().graphics.pages[0]) EXPECT_EQ(plane, Plane{}) << value;
    }
    unsetenv("DOTWEAVE_SCREEN");
    power_on_machine();
    for (const Plane& plane : machine().graphics.pages[0]) EXPECT_EQ(plane, Plane{});
}

}  // namespace
