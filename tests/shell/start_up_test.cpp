/*
 * Runs the whole program through run_program in a child process and checks how it ends when the
 * graphics mode cannot be set and when the machine is switched off. The exit hook tell_exit prints
 * the final state to standard error, where EXPECT_EXIT matches it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "fresh_machine.h"
#include "platform/display/display.h"
#include "platform/dos/dos.h"
#include "platform/machine.h"
#include "screen_cells.h"
#include "shell/main_program.h"
#include "textui/error_report.h"

namespace {

// A display that cannot show the graphics mode; the user acknowledges whatever is asked.
struct NoScreenDisplay : Display {
    std::string shown_row;
    bool open_screen() override { return false; }
    void wait_for_key() override {
        // Row 11 is the message row of the error box; it is copied during the wait because the box
        // may be gone by the time the exit hook runs.
        shown_row = shown_text(11, 0, 80);
        machine().keyboard.queue.push_back(test_keys::enter);
    }
};

// install_display takes ownership of the display, so this plain pointer is how tell_exit still
// reaches it. It stays null in the switch-off test, which therefore reports "no message".
thread_local NoScreenDisplay* no_screen = nullptr;

void tell_exit(int code) {
    const bool message = no_screen && no_screen->shown_row.find(error_message(5)) != std::string::npos;
    std::fprintf(stderr, "exit %d, %s, handler %s, graphics %s\n", code, message ? "message shown" : "no message",
                 machine().dos.critical_error_handler == critical_error_handler ? "installed" : "missing",
                 machine().graphics.mode_set ? "on" : "off");
}

void start_without_a_screen() {
    auto display = std::make_unique<NoScreenDisplay>();
    no_screen = display.get();
    install_display(std::move(display));
    set_dos_exit_hook(tell_exit);
    char name[] = "dotweave";
    char* arguments[] = {name, nullptr};
    run_program(1, arguments);
}

class StartUp : public FreshMachine {};

TEST_F(StartUp, WithoutTheGraphicsModeTheProgramSaysSoAndEndsWith5) {
    EXPECT_EXIT(start_without_a_screen(), ::testing::ExitedWithCode(5), "exit 5, message shown, handler installed");
}

// The window's close button (here: a display without a keyboard) ends as a quit does.
void start_and_switch_off() {
    // No display is installed here: SetUp has already called install_display(nullptr), and the
    // first wait for a key then switches the machine off.
    set_dos_exit_hook(tell_exit);
    char name[] = "dotweave";
    char* arguments[] = {name, nullptr};
    run_program(1, arguments);
}

TEST_F(StartUp, SwitchingTheMachineOffEndsThroughTheExitPath) {
    EXPECT_EXIT(start_and_switch_off(), ::testing::ExitedWithCode(0),
                "exit 0, no message, handler installed, graphics off");
}

}  // namespace
