#include "machine.h"

#include <memory>

namespace {
// Heap-held: a machine is too large for a thread's stack.
thread_local std::unique_ptr<Machine> current_machine;
}  // namespace

Machine& machine() {
    if (!current_machine) current_machine = std::make_unique<Machine>();
    return *current_machine;
}

void reset_machine() { current_machine = std::make_unique<Machine>(); }
