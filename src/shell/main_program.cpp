#include "shell/main_program.h"

#include "platform/dos.h"
#include "platform/graphics_kit.h"

namespace {
ProgramState state;
}

ProgramState& program_state() { return state; }
void parse_command_line(const char*) {}
void critical_error_handler() {}
void run_program(int, char**) { exit_program(0); }
void exit_program(int code) {
    gk_set_video_mode(-1);
    dos_exit(code);
}
