#include "stereo/stereogram.h"

void make_stereogram() {}
void flush_runs(const RunRecord*, int) {}
void seed_random(uint32_t) {}
int draw_random() { return 0; }
int colour_dot() { return 1; }
int mono_dot() { return 0; }
