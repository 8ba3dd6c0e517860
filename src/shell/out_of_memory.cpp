// Memory that runs out where no caller looks for it: the program ends as error 1 does.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "shell/main_program.h"
#include "textui/error_report.h"

namespace {

bool display_ready = false;
bool ending = false;

// Called by every allocation that fails, so nothing has to be thrown (throwing takes memory
// too) and nothing returns to a caller that cannot go on without it.
void memory_exhausted() { end_out_of_memory(); }

}  // namespace

void install_out_of_memory_handler() { std::set_new_handler(memory_exhausted); }

void out_of_memory_display_ready() { display_ready = true; }

// The box needs a little memory of its own; when even that cannot be had (the allocation
// fails again, in here, or what the box needs is taken without the heap and throws), a line
// on standard error, which takes none, says why.
void end_out_of_memory() {
    if (display_ready && !ending) {
        ending = true;
        try {
            report_error(1);
        } catch (const std::bad_alloc&) {}
    }
    std::fputs("dotweave: not enough memory\n", stderr);
    std::fflush(nullptr);
    std::_Exit(1);
}
