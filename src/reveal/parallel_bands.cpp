/*
 * Cuts a run of rows into numbered bands for the worker pool.
 */
#include "reveal/parallel_bands.h"

#include <algorithm>

#include "platform/host/processors.h"
#include "platform/host/worker_pool.h"

BandWorkers::BandWorkers(int jobs) : jobs_(jobs > 0 ? jobs : usable_processors()) {}

void BandWorkers::for_each_band(int rows, int band, const std::function<void(int first, int end)>& work) {
    if (rows <= 0) return;
    band = std::max(band, 1);
    // Rounded up to keep a short last band: 35 rows by 16 make 3, the last [32, 35).
    const int bands = (rows + band - 1) / band;
    run_on_workers(
        jobs_, bands, [] {}, [&](int b) { work(b * band, std::min(rows, (b + 1) * band)); });
}
