// The critical-error hook and the end of the process.
#include <cstdio>
#include <cstdlib>

#include "dos.h"
#include "dos_internal.h"

namespace {
void (*exit_hook)(int) = nullptr;
}  // namespace

void dos_set_critical_error_handler(void (*handler)()) { machine().dos.critical_error_handler = handler; }

// On the host there is no abort-retry-fail: the handler hears of the error and the call fails.
void dos_raise_critical_error() {
    if (void (*handler)() = machine().dos.critical_error_handler) handler();
}

void set_dos_exit_hook(void (*hook)(int code)) { exit_hook = hook; }

// Every DOS file is closed first, so what was written reaches the disk even when the hook
// ends the process without the C library's clean-up.
void dos_exit(int code) {
    std::vector<DosFileSlot>& files = machine().dos.files;
    for (std::size_t handle = 0; handle < files.size(); ++handle) {
        if (files[handle].stream) dos_close(static_cast<int>(handle));
    }
    std::fflush(nullptr);
    if (code == 0) code = machine().harness_exit_code;
    if (exit_hook) exit_hook(code);
    std::exit(code);
}
