// The one way out of the running program.
#pragma once

[[noreturn]] void exit_program(int code);
