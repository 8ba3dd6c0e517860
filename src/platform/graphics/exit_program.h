// The one way out of the running program.
#pragma once

[[noreturn]] void exit_program(int code);

// What switching the machine off (the window closed, a key script run out) ends the program
// with: 0, or, while a fatal error's box waits for its key, the code acknowledging it gives.
void set_switch_off_exit_code(int code);
[[noreturn]] void exit_at_switch_off();
