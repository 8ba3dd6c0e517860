/*
 * Puts the machine, display, depth settings and watched keys back to their starting state before a
 * test, and supplies key lists to the watching display.
 */
#include "fresh_machine.h"

#include "classic/depth_settings.h"
#include "platform/display/display.h"
#include "platform/machine.h"
#include "screen_watch.h"

void FreshMachine::SetUp() {
    reset_machine();
    install_display(nullptr);
    reset_depth_settings();
    forget_watched_keys();
}

void feed_keys(std::vector<uint16_t> keys) { watch_keys(std::move(keys)); }

std::vector<uint16_t> typed(const char* text) {
    std::vector<uint16_t> keys;
    // Without the cast a byte from 80h up could be sign-extended, 83h becoming FF83h.
    for (const char* p = text; *p; ++p) keys.push_back(static_cast<uint8_t>(*p));
    return keys;
}
