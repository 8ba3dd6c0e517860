#include "platform/machine.h"

#include <memory>

namespace {
// Heap-held: a machine is too large for a thread's stack.
thread_local std::unique_ptr<Machine> owned_machine;
}  // namespace

constinit thread_local Machine* machine_detail::current = nullptr;

Machine& machine_detail::switch_on() {
    if (!owned_machine) owned_machine = std::make_unique<Machine>();
    current = owned_machine.get();
    return *current;
}

void reset_machine() {
    owned_machine = std::make_unique<Machine>();
    machine_detail::current = owned_machine.get();
}
