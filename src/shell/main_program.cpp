#include "shell/main_program.h"

namespace {
// One program per machine, and the machine belongs to its thread.
thread_local ProgramState state;
}  // namespace

ProgramState& program_state() { return state; }
void reset_program_state() { state = ProgramState{}; }

// DOS must never ask "Abort, Retry, Fail?" over the graphics screen: returning at once makes
// the DOS call that met the hard error fail, and its caller reports that failure.
void critical_error_handler() {}
