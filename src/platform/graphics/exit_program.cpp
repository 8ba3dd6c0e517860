#include "platform/graphics/exit_program.h"

#include "platform/dos/dos.h"
#include "platform/graphics/graphics_kit.h"

// The only way out of the running program: the text display must be back before the
// process ends, or the user is left at a graphics screen.
void exit_program(int code) {
    gk_set_video_mode(-1);
    dos_exit(code);
}
