#include "reveal/parallel_bands.h"

#include <algorithm>

BandWorkers::BandWorkers(int jobs) {
    int threads = jobs > 0 ? jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int t = 1; t < threads; ++t) threads_.emplace_back([this] { serve(); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void BandWorkers::for_each_band(int rows, int band, const std::function<void(int first, int end)>& work) {
    if (rows <= 0) return;
    {
        std::lock_guard lock(mutex_);
        work_ = &work;
        rows_ = rows;
        band_ = std::max(band, 1);
        bands_ = (rows + band_ - 1) / band_;
        next_ = 0;
        unfinished_ = bands_;
        ++round_;
    }
    wake_.notify_all();
    take_bands();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return unfinished_ == 0; });
    work_ = nullptr;
}

void BandWorkers::take_bands() {
    std::unique_lock lock(mutex_);
    while (work_ && next_ < bands_) {
        int b = next_++;
        const std::function<void(int, int)>& work = *work_;
        int first = b * band_, end = std::min(rows_, (b + 1) * band_);
        lock.unlock();
        work(first, end);
        lock.lock();
        if (--unfinished_ == 0) finished_.notify_all();
    }
}

void BandWorkers::serve() {
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return ending_ || round_ != seen; });
            if (ending_) return;
            seen = round_;
        }
        take_bands();
    }
}
