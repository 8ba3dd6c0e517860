// Rows are independent, so bands of them go to every core, on the process's pool of threads
// (platform/host/worker_pool.h): a reveal runs many phases (the skew search alone a dozen),
// and none of them starts threads of its own.
#pragma once

#include <functional>

class BandWorkers {
public:
    explicit BandWorkers(int jobs);  // 0: one per usable processor

    // work(first, end) for consecutive bands of `band` rows covering [0, rows), the calling
    // thread taking bands too; returns when all are done.
    void for_each_band(int rows, int band, const std::function<void(int first, int end)>& work);

private:
    int jobs_;
};
