// Rows are independent, so bands of them go to every core.
#pragma once

#include <functional>

// work(first, end) for consecutive bands of `band` rows covering [0, rows), on `jobs` threads
// (0: one per core); returns when all are done.
void for_each_band(int rows, int band, int jobs, const std::function<void(int first, int end)>& work);
