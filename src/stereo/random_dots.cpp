#include "stereo/stereogram.h"

#include "stereo/depth_settings.h"

namespace {
// Per machine thread, like the machine itself.
thread_local uint32_t state = 0;
}  // namespace

void seed_random(uint32_t seed) { state = seed; }

// The C library's classic linear congruential generator, so a seed gives the same dots everywhere.
int draw_random() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

// Never 0: a black dot would vanish into the cleared page.
int colour_dot() { return 1 + draw_random() % max_colour_index; }

// White four times in ten.
int mono_dot() { return draw_random() % 10 + 1 < 5 ? 7 : 0; }
