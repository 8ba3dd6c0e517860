#include "render/pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/host/worker_pool.h"

namespace {

struct Slot {
    uint8_t* input = nullptr;
    uint8_t* output = nullptr;
    int band = -1;  // -1: free
    bool made = false;
};

// Every worker loops: take the reading turn and read the next band into a free slot, make
// it, and then write every band that is made and next in order, unless another worker is
// writing already (it will find this band too). A lone worker needs one slot.
class BandRunner {
public:
    BandRunner(const BandPlan& plan, const BandWork& work)
        : plan_(plan),
          work_(work),
          bands_((plan.rows + plan.band_rows - 1) / plan.band_rows),
          slots_(plan.jobs == 1 ? 1 : plan.jobs + std::max(2, plan.jobs / 4)) {
        // One block, left as it comes: a slot's pages count only once it is used. Each part
        // starts on a cache line, so that 16-bit rows are aligned and workers share no line.
        const std::size_t input = aligned(plan.input_bytes), bytes = input + aligned(plan.output_bytes);
        memory_.reset(new (std::align_val_t(line)) uint8_t[bytes * slots_.size()]);
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            slots_[i].input = memory_.get() + bytes * i;
            slots_[i].output = slots_[i].input + input;
        }
    }

    bool run(std::string& error) {
        // Each step is one worker's loop, on a thread of its own while the pool has them.
        run_on_workers(
            plan_.jobs, plan_.jobs, [] {}, [this](int w) { work_loop(w); });
        error = error_;
        return error_.empty();
    }

private:
    static constexpr std::size_t line = 64;
    static std::size_t aligned(std::size_t bytes) { return (bytes + line - 1) / line * line; }

    struct AlignedDelete {
        void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t(line)); }
    };

    int first_row(int band) const { return band * plan_.band_rows; }
    int row_count(int band) const { return std::min(plan_.band_rows, plan_.rows - first_row(band)); }

    void work_loop(int worker) {
        for (Slot* slot; (slot = next_band()) != nullptr;) {
            work_.make(worker, first_row(slot->band), row_count(slot->band), slot->input, slot->output);
            finish(slot);
        }
    }

    // Under the reading turn: a free slot with the next band read into it; null when none is left.
    Slot* next_band() {
        std::lock_guard<std::mutex> reading(read_lock_);
        Slot* slot = nullptr;
        {
            std::unique_lock<std::mutex> hold(state_lock_);
            slot_freed_.wait(hold, [&] { return failed_ || next_read_ >= bands_ || (slot = free_slot()) != nullptr; });
            if (failed_ || next_read_ >= bands_) return nullptr;
            slot->band = next_read_++;
            slot->made = false;
        }
        std::string error;
        if (work_.read(first_row(slot->band), row_count(slot->band), slot->input, error)) return slot;
        fail(error);
        return nullptr;
    }

    Slot* free_slot() {
        for (Slot& slot : slots_) {
            if (slot.band < 0) return &slot;
        }
        return nullptr;
    }

    Slot* slot_of(int band) {
        for (Slot& slot : slots_) {
            if (slot.band == band) return &slot;
        }
        return nullptr;
    }

    void finish(Slot* made) {
        std::unique_lock<std::mutex> hold(state_lock_);
        made->made = true;
        if (writing_) return;
        writing_ = true;
        for (Slot* next; !failed_ && (next = slot_of(next_write_)) != nullptr && next->made;) {
            hold.unlock();
            std::string error;
            bool written = work_.write(next->output, row_count(next->band), error);
            hold.lock();
            if (!written) {
                fail_locked(error);
                break;
            }
            next->band = -1;
            ++next_write_;
            slot_freed_.notify_all();
        }
        writing_ = false;
    }

    void fail(const std::string& error) {
        std::lock_guard<std::mutex> hold(state_lock_);
        fail_locked(error);
    }

    void fail_locked(const std::string& error) {
        if (!failed_) error_ = error.empty() ? "failed" : error;
        failed_ = true;
        slot_freed_.notify_all();
    }

    const BandPlan& plan_;
    const BandWork& work_;
    const int bands_;
    std::unique_ptr<uint8_t[], AlignedDelete> memory_;
    std::vector<Slot> slots_;
    std::mutex read_lock_;
    std::mutex state_lock_;
    std::condition_variable slot_freed_;
    int next_read_ = 0;
    int next_write_ = 0;
    bool writing_ = false;
    bool failed_ = false;
    std::string error_;
};

}  // namespace

bool run_bands(const BandPlan& plan, const BandWork& work, std::string& error) {
    if (plan.rows <= 0) return true;
    return BandRunner(plan, work).run(error);
}

int band_rows_for(std::size_t row_bytes, std::size_t target_bytes) {
    return static_cast<int>(std::clamp<std::size_t>(target_bytes / std::max<std::size_t>(row_bytes, 1), 1, 64));
}
