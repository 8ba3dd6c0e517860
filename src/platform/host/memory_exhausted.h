// A program that cannot go on when memory runs out, wherever that happens (any allocation in
// any thread): it writes `line` to standard error, removes the temporary files it was writing,
// and exits with code 1. No file it was replacing has changed.
#pragma once

void end_when_memory_runs_out(const char* line);

// The same ending, for memory found short some other way (a C library call that failed).
[[noreturn]] void end_for_memory();
