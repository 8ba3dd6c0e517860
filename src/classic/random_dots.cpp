/*
 * Keeps the generator's state per thread; each draw advances it once and takes its number from the
 * new state.
 */
#include "classic/random_dots.h"

#include "classic/stereogram.h"

namespace {
// Per machine thread, like the machine itself.
thread_local uint32_t state = 0;
}  // namespace

void seed_random(uint32_t seed) { state = seed; }

uint32_t random_state() { return state; }

int draw_random() {
    state = next_random_state(state);
    return random_of(state);
}

int colour_dot() { return colour_dot_of(draw_random()); }

int mono_dot() { return mono_dot_of(draw_random()); }
