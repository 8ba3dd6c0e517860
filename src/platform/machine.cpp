#include "platform/machine.h"

#include <memory>
#include <new>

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

// A fresh machine in the old one's memory: the pages of a new block would each fault in
// again and a freed one be unmapped, and a batch starts a machine for every picture.
void reset_machine() {
    if (owned_machine) {
        owned_machine->~Machine();
        ::new (static_cast<void*>(owned_machine.get())) Machine();
    } else {
        owned_machine = std::make_unique<Machine>();
    }
    machine_detail::current = owned_machine.get();
}
