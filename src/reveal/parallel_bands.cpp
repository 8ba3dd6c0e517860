/*
 * Threads, the calling one among them, draw bands from a shared counter until none is left, so a
 * slow band holds up only its own thread.
 */
#include "reveal/parallel_bands.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

void for_each_band(int rows, int band, int jobs, const std::function<void(int first, int end)>& work) {
    if (rows <= 0) return;
    band = std::max(band, 1);
    int bands = (rows + band - 1) / band;
    int threads = jobs > 0 ? jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::clamp(threads, 1, bands);
    std::atomic<int> next{0};
    auto worker = [&] {
        // The last band may be short: 50 rows in bands of 16 end with [48, 50).
        for (int b; (b = next++) < bands;) work(b * band, std::min(rows, (b + 1) * band));
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(worker);
    worker();
    for (std::thread& helper : helpers) helper.join();
}
