#include "platform/graphics/exit_program.h"

#include "platform/dos/dos.h"
#include "platform/graphics/graphics_kit.h"

namespace {
thread_local int switch_off_exit_code = 0;
}  // namespace

// The only way out of the running program: the text display must be back before the
// process ends, or the user is left at a graphics screen.
void exit_program(int code) {
    gk_set_video_mode(-1);
    dos_exit(code);
}

void set_switch_off_exit_code(int code) { switch_off_exit_code = code; }

void exit_at_switch_off() { exit_program(switch_off_exit_code); }
