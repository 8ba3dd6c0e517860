// The two single conversions: a PNG into a plane set, and a plane set into a PNG.
#pragma once

#include "conversions/options.h"

// 0 when the output was written, 1 when the input could not be read or the output written.
int run_planes_conversion(const Options& options);
int run_png_conversion(const Options& options);
