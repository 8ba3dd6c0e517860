// Rows are independent, so bands of them go to every core. One set of threads serves a whole
// reveal, phase after phase: the skew search alone runs a dozen.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class BandWorkers {
public:
    explicit BandWorkers(int jobs);   // 0: one per core
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // work(first, end) for consecutive bands of `band` rows covering [0, rows), the calling
    // thread taking bands too; returns when all are done.
    void for_each_band(int rows, int band, const std::function<void(int first, int end)>& work);

private:
    void serve();
    void take_bands();

    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    const std::function<void(int, int)>* work_ = nullptr;
    int rows_ = 0, band_ = 1, bands_ = 0, next_ = 0, unfinished_ = 0;
    unsigned round_ = 0;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};
