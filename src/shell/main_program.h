// The program's spine: command line, start-up, the main menu loop and the one exit path.
#pragma once

#include <string>

struct ProgramState {
    bool picture_loaded = false;
    bool stereogram_made = false;
    bool keep_screen = false;
    std::string settings_file_name;
};

ProgramState& program_state();
// Back to the state of a freshly started program (for tests that run parts of the program).
void reset_program_state();

void parse_command_line(const char* argument);
// Runs the program; does not return.
[[noreturn]] void run_program(int argc, char** argv);
// From then on every allocation that fails ends the program as error 1 does.
void install_out_of_memory_handler();
// Error 1's message box can be shown from now on (a display is installed).
void out_of_memory_display_ready();
// Error 1's message box where it can be shown, then the end with exit code 1.
[[noreturn]] void end_out_of_memory();
void critical_error_handler();
