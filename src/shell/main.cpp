#include <cstdio>
#include <new>
#include <string>

#include "platform/display/display_choice.h"
#include "platform/dos/dos.h"
#include "platform/headless/power_on.h"
#include "platform/host/standard_error.h"
#include "shell/main_program.h"

namespace {

constexpr int environment_exit_code = 2;

// Before the program's static objects are built, some of which take memory already.
[[gnu::constructor(101)]] void install_out_of_memory_handler_first() { install_out_of_memory_handler(); }

// The drives and the picture at power-on, as the environment gives them; false, with
// what is wrong on standard error, when the environment cannot be used as it stands.
bool switch_on_from_environment() {
    std::string problem = dos_start_from_environment();
    if (problem.empty()) problem = power_on_machine();
    if (problem.empty()) return true;
    standard_error_line({problem});
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // First of all: a bad option gives the usage text whatever else is wrong
        // (the program reads it again in its own start-up, to the same effect).
        if (argc > 1) parse_command_line(argv[1]);
        int exit_code = 0;
        if (!install_display_from_environment(exit_code)) return exit_code;
        out_of_memory_display_ready();
        if (!switch_on_from_environment()) return environment_exit_code;
        run_program(argc, argv);
    } catch (const std::bad_alloc&) {
        end_out_of_memory();
    }
}
