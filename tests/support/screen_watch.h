// Keys handed over one at a time, each when the code under test waits for a key, with a
// copy of what the user sees kept at every wait and an optional look at the live machine.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/machine.h"

struct SeenScreen {
    TextState text;
    std::array<uint32_t, 16> palette{};
    int bells = 0;
};

// Installs a display that, at every wait, keeps a copy of the screen, calls look(waited)
// (waited: how many waits came before, so key `waited` is about to be handed over while
// waited < keys.size()), then hands over the next key. When the keys run out it hands over
// ESC, so a loop under test cannot hang; after 200 such ESCs the test fails and the process ends.
void watch_keys(std::vector<uint16_t> keys, std::function<void(int waited)> look = nullptr);

// seen_screens()[i] is the screen at wait i, the moment key i was about to be handed over.
const std::vector<SeenScreen>& seen_screens();
// How many keys of the watched list the code has taken.
int keys_taken();
// Forgets what the last watch saw and took (a fresh test).
void forget_watched_keys();

// Key data of a typed letter or digit, as the keyboard gives it (character code only).
uint16_t key(char c);
