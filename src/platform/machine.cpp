#include "platform/machine.h"

#include <memory>
#include <new>

#include "platform/host/host_memory.h"

namespace {

struct GiveBack {
    void operator()(Machine* machine) const {
        machine->~Machine();
        host_give_back_pages(machine, sizeof(Machine));
    }
};

// Its own pages, not the heap's: a machine is too large for a thread's stack, and its
// graphics memory would otherwise fault in a page at a time as the first picture is drawn.
Machine* new_machine() {
    void* block = host_take_pages(sizeof(Machine));
    if (!block) throw std::bad_alloc();
    return ::new (block) Machine();
}

thread_local std::unique_ptr<Machine, GiveBack> owned_machine;

}  // namespace

constinit thread_local Machine* machine_detail::current = nullptr;

Machine& machine_detail::switch_on() {
    if (!owned_machine) owned_machine.reset(new_machine());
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
        owned_machine.reset(new_machine());
    }
    machine_detail::current = owned_machine.get();
}
