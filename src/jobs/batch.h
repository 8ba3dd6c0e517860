// Stereograms in batch: every input on a worker thread of its own machine.
#pragma once

#include "conversions/options.h"

// 0 when every stereogram was written, 1 when any input failed (the others are still done).
int run_stereogram_batch(const Options& options);
