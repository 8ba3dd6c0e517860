/*
 * Feeds keys to the code under test and records the screen at every wait. Starting a watch clears
 * the old records and installs a new display, whose wait_for_key saves a copy, calls look and then
 * queues one key. The records are per thread and last until the next watch or an explicit forget.
 */
#include "screen_watch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/display/display.h"

namespace {

// Kept outside the display, so an exit hook can still read them after the display is gone.
thread_local std::vector<SeenScreen> screens;
thread_local int taken = 0;

struct WatchingDisplay : Display {
    std::vector<uint16_t> keys;
    std::function<void(int)> look;
    std::size_t next = 0;
    int waits = 0;
    int escapes = 0;

    void wait_for_key() override {
        const Machine& m = machine();
        // Saved before look runs, so a change look makes to the machine first shows in the copy of
        // the next wait.
        screens.push_back({m.text, m.graphics.palette, m.bells});
        if (look) look(waits);
        ++waits;
        if (next < keys.size()) {
            // The ESCs added after the list has run out are not counted.
            ++taken;
            machine().keyboard.queue.push_back(keys[next++]);
            return;
        }
        if (++escapes > 200) {
            ADD_FAILURE() << "the code under test kept waiting for keys after the fed ones ran out";
            // _Exit flushes no streams, so the failure message has to be pushed out first.
            std::fflush(nullptr);
            std::_Exit(99);
        }
        machine().keyboard.queue.push_back(0x001B);
    }
};

}  // namespace

void watch_keys(std::vector<uint16_t> keys, std::function<void(int waited)> look) {
    forget_watched_keys();
    auto d = std::make_unique<WatchingDisplay>();
    d->keys = std::move(keys);
    d->look = std::move(look);
    install_display(std::move(d));
}

const std::vector<SeenScreen>& seen_screens() { return screens; }

int keys_taken() { return taken; }

void forget_watched_keys() {
    screens.clear();
    taken = 0;
}

// Going through uint8_t stops sign extension where char is signed: byte 0x82 gives 0x0082, not
// 0xFF82.
uint16_t key(char c) { return static_cast<uint8_t>(c); }
