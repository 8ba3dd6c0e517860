// The keyboard BIOS and the console's input: one queue of key data serves both, the
// console taking the character byte.
#include "keyboard.h"

#include "platform/display/display.h"
#include "platform/machine.h"

namespace {

std::deque<uint16_t>& queue() { return machine().keyboard.queue; }

uint16_t take_key() {
    while (queue().empty()) display().wait_for_key();
    const uint16_t key = queue().front();
    queue().pop_front();
    return key;
}

}  // namespace

int bios_key_sense() {
    if (queue().empty()) display().poll_keys();
    return queue().empty() ? 0 : queue().front();
}

int bios_key_read() { return take_key(); }

int console_key_waiting() {
    if (queue().empty()) display().poll_keys();
    // The text entry asks in a loop until a key comes: that is a wait, so the display
    // may block for a key instead of being polled in a spin.
    if (queue().empty()) display().wait_for_key();
    return queue().empty() ? 0 : 1;
}

int console_read_char() { return take_key() & 0xFF; }
