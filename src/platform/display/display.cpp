/*
 * Keeps the one installed display and carries out the switch-off.
 */
#include "display.h"

#include <cstdlib>

#include "platform/dos/dos.h"
#include "platform/machine.h"

namespace {
std::unique_ptr<Display> installed = std::make_unique<Display>();
void (*switch_off_handler)() = nullptr;
}  // namespace

void Display::wait_for_key() { switch_off_machine(); }

// Null brings back the default display, so display() has an object to return.
void install_display(std::unique_ptr<Display> d) { installed = d ? std::move(d) : std::make_unique<Display>(); }

Display& display() { return *installed; }

void set_switch_off_handler(void (*handler)()) { switch_off_handler = handler; }

void switch_off_machine() {
    machine().powered_off = true;
    // If the handler returns, dos_exit still ends the process, as [[noreturn]] demands.
    if (switch_off_handler) switch_off_handler();
    dos_exit(0);
}
