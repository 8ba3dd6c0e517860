/*
 * Runs key scripts through the headless display and checks what the keyboard and console calls
 * then return. A plain key is handed over only when the program waits in a read, a key marked
 * ahead is already visible to bios_key_sense, and a snapshot is written at the next wait after the
 * keys before it are taken. When the script has run out, the next wait ends the process with code
 * 0, so those tests wait in a child process.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fresh_machine.h"
#include "platform/display/display.h"
#include "platform/dos/dos.h"
#include "platform/headless/headless_display.h"
#include "platform/keyboard/keyboard.h"
#include "platform/machine.h"
#include "platform/text/console.h"
#include "platform/text/text_screen.h"
#include "program_run.h"

namespace {

namespace fs = std::filesystem;

class HeadlessDisplay : public FreshMachine {
protected:
    // A script that doesn't parse fails the test here and no display is installed. The assertion
    // leaves only this helper, not the test that called it.
    void use_script(const std::string& text) {
        KeyScript script = parse_key_script(text);
        ASSERT_EQ(script.error, "");
        install_display(make_headless_display(script, snaps));
    }
    void TearDown() override { install_display(nullptr); }

    bool snapped(const std::string& name) const { return fs::exists(snaps + "/" + name + ".txt"); }
    char snapped_cell(const std::string& name) const { return read_file(snaps + "/" + name + ".txt")[0]; }

    std::string snaps = make_temp_dir();
};

// The child of a death test must not run the parent's exit handlers, which remove the
// temporary directories.
void end_without_clean_up() {
    // _exit skips the exit handlers but also the flushing of open streams, so they are flushed by
    // hand first.
    set_dos_exit_hook([](int code) {
        std::fflush(nullptr);
        _exit(code);
    });
}

// What a menu does before it reads its key: drop whatever was typed ahead.
int drop_type_ahead() {
    int dropped = 0;
    while (bios_key_sense()) {
        bios_key_read();
        ++dropped;
    }
    return dropped;
}

TEST_F(HeadlessDisplay, KeysComeOneAtATimeOnlyWhenTheProgramWaits) {
    use_script("Enter Esc \"a\"");
    EXPECT_EQ(bios_key_sense(), 0);
    EXPECT_EQ(bios_key_read(), 0x1C0D);
    EXPECT_EQ(drop_type_ahead(), 0);
    EXPECT_EQ(bios_key_read(), 0x001B);
    EXPECT_EQ(console_read_char(), 'a');
    EXPECT_TRUE(machine().keyboard.queue.empty());
}

TEST_F(HeadlessDisplay, AheadKeysAreWaitingAtTheNextLookAndCanBeDropped) {
    use_script("ahead Up Enter ahead \"xy\" Space ahead Down");
    EXPECT_EQ(bios_key_sense(), 0x3A00);
    EXPECT_EQ(bios_key_read(), 0x3A00);
    EXPECT_EQ(bios_key_read(), 0x1C0D);
    // The two are x and y: ahead covers the whole quoted text but not the Space after it, which
    // comes only with the next wait.
    EXPECT_EQ(drop_type_ahead(), 2);
    EXPECT_EQ(bios_key_read(), 0x3420);
    // A wait takes a typed-ahead key as well, when the program reads before it looks.
    EXPECT_EQ(bios_key_read(), 0x3D00);
}

TEST_F(HeadlessDisplay, SnapshotsAreTakenWhenTheProgramNextWaits) {
    use_script("snap first snap also Enter ahead Esc snap second Space");
    set_text_code(0, 0, 'A');
    EXPECT_EQ(bios_key_sense(), 0);
    EXPECT_FALSE(snapped("first"));
    EXPECT_EQ(bios_key_read(), 0x1C0D);
    ASSERT_TRUE(snapped("first"));
    ASSERT_TRUE(snapped("also"));
    EXPECT_TRUE(fs::exists(snaps + "/first.png"));
    EXPECT_EQ(snapped_cell("first"), 'A');

    set_text_code(0, 0, 'B');
    // Looking finds the Esc typed ahead but is not a wait, so the second snapshot stays due until
    // the read after the one that takes Esc.
    EXPECT_EQ(bios_key_sense(), 0x001B);
    EXPECT_FALSE(snapped("second"));
    bios_key_read();
    EXPECT_EQ(bios_key_read(), 0x3420);
    EXPECT_EQ(snapped_cell("second"), 'B');
}

TEST_F(HeadlessDisplay, AnExhaustedScriptSwitchesTheMachineOffAfterItsLastSnapshot) {
    use_script("Enter snap last");
    EXPECT_EQ(bios_key_read(), 0x1C0D);
    // The read must not return: if it did, the child would leave with 3 and fail the check. The
    // child writes its snapshot to the same directory on disk, so the parent can find it
    // afterwards.
    EXPECT_EXIT(
        {
            end_without_clean_up();
            bios_key_read();
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(snapped("last"));
}

TEST_F(HeadlessDisplay, AnEmptyScriptSwitchesOffAtTheFirstWait) {
    use_script("");
    EXPECT_EQ(bios_key_sense(), 0);
    EXPECT_EXIT(
        {
            end_without_clean_up();
            bios_key_read();
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(HeadlessDisplay, ASnapshotThatCannotBeWrittenIsReportedAndTheKeysGoOn) {
    KeyScript script = parse_key_script("snap lost Enter");
    // The directory is never created, so writing the snapshot fails; the error goes to stderr and
    // Enter must still arrive.
    install_display(make_headless_display(script, snaps + "/missing"));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(bios_key_read(), 0x1C0D);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "dotweave: cannot write snapshot lost in " + snaps + "/missing\n");
}

}  // namespace
