// Runs the real program under the headless display as run_program does, with what the
// fault tests need besides: a limit on the size of the files it writes, a point at which
// it is held still while the test changes the disk under it, and its peak memory.
#pragma once

#include <functional>
#include <string>

#include "program_run.h"

struct ChildProgram {
    ProgramRun run;
    // The most bytes the program may write to one file (a disk that fills); 0: no limit.
    // The write past it fails instead of ending the program.
    long file_size_limit = 0;
    // The most address space the program may take (RLIMIT_AS), in bytes; 0: no limit.
    long address_space_limit = 0;
    // When the program waits for a key right after writing snapshot `hold_at`, it is held
    // there while `while_held` runs (given the program's process id), and goes on only afterwards.
    std::string hold_at;
    std::function<void(int process_id)> while_held;
    // Run where folder permissions hold even for root: as user nobody (unprivileged.h). The
    // test lets nobody reach its folders.
    bool unprivileged = false;
};

struct ChildOutcome {
    ProgramResult result;
    long peak_rss_kb = 0;  // over the whole run
    int signal = 0;        // the signal that ended the program, 0 when it exited
    bool held = false;     // `while_held` ran while the program was held
};

ChildOutcome run_child(const ChildProgram& program);

// The peak memory so far of a running process, in kB (VmHWM); -1 when it cannot be read.
long peak_rss_so_far_kb(int process_id);
