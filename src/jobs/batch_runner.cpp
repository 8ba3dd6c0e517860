#include "batch_runner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "conversions/file_problems.h"
#include "messages.h"

namespace {

struct Task {
    int count = 0;
    int threads = 0;   // how many take part, the poster among them
    const std::function<void()>* start = nullptr;
    const std::function<void(int)>* step = nullptr;
};

class ThreadPool {
public:
    // At least `count` threads besides the poster.
    void grow(int count) {
        std::lock_guard<std::mutex> guard(mutex_);
        while (static_cast<int>(threads_.size()) < count) {
            const int index = static_cast<int>(threads_.size()) + 1;
            threads_.emplace_back([this, index, seen = round_] { serve(index, seen); }).detach();
        }
    }

    void run(const Task& task) {
        std::lock_guard<std::mutex> one_at_a_time(running_);
        bool helped;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            task_ = task;
            next_ = 0;
            busy_ = std::min(task.threads, static_cast<int>(threads_.size()) + 1) - 1;
            helped = busy_ > 0;
            ++round_;
        }
        if (helped) posted_.notify_all();
        take_part(task);
        std::unique_lock<std::mutex> guard(mutex_);
        finished_.wait(guard, [&] { return busy_ == 0; });
    }

private:
    // Steps are handed out under the mutex: a step is a picture or a file's look, far longer
    // than the handing out.
    void take_part(const Task& task) {
        bool started = false;
        for (;;) {
            int i;
            {
                std::lock_guard<std::mutex> guard(mutex_);
                if (next_ >= task.count) return;
                i = next_++;
            }
            if (!started) {
                (*task.start)();
                started = true;
            }
            (*task.step)(i);
        }
    }

    // From the round after `seen`: a thread made later has no part in the rounds before.
    void serve(int index, unsigned long seen) {
        for (;;) {
            Task task;
            {
                std::unique_lock<std::mutex> guard(mutex_);
                posted_.wait(guard, [&] { return round_ != seen; });
                seen = round_;
                if (index >= task_.threads) continue;
                task = task_;
            }
            take_part(task);
            std::lock_guard<std::mutex> guard(mutex_);
            if (--busy_ == 0) finished_.notify_all();
        }
    }

    std::vector<std::thread> threads_;   // detached: kept for their count
    std::mutex running_;
    std::mutex mutex_;
    std::condition_variable posted_, finished_;
    Task task_;
    unsigned long round_ = 0;   // which task is posted
    int next_ = 0;              // the next step to take
    int busy_ = 0;              // threads besides the poster still in the posted task
};

// Never destroyed: its threads wait in it until the process ends.
ThreadPool& pool = *new ThreadPool;

}  // namespace

Workers::Workers(int count) : count_(std::max(count, 1)) { pool.grow(count_ - 1); }

void Workers::run(int count, const std::function<void()>& start, const std::function<void(int)>& step) {
    pool.run(Task{count, count_, &start, &step});
}

int run_batch_jobs(int inputs, Workers& workers, const std::function<JobReport(int input)>& job) {
    std::atomic<int> failed{0};
    Progress progress(inputs);
    workers.run(inputs, [] {}, [&](int i) {
        JobReport report = job(i);
        for (const std::string& note : report.notes) progress.note(note);
        for (const std::string& path : report.written) progress.tell_written(path);
        if (!report.error.empty()) {
            progress.tell(report.error);
            ++failed;
        }
        progress.step();
    });
    return failed;
}

int run_batch_jobs(int inputs, int workers, const std::function<JobReport(int input)>& job) {
    Workers crew(std::min(workers, std::max(inputs, 1)));
    return run_batch_jobs(inputs, crew, job);
}

int batch_exit_code(int failed, int inputs) {
    if (failed == 0) return 0;
    tell(std::to_string(failed) + " of " + std::to_string(inputs) + " inputs failed");
    return 1;
}

bool make_output_directory(const std::string& directory) {
    namespace fs = std::filesystem;
    if (std::string problem = folder_problem(directory); !problem.empty()) {
        tell(problem);
        return false;
    }
    std::error_code error;
    fs::create_directories(directory, error);
    if (fs::is_directory(directory, error)) return true;
    tell(directory + ": cannot be made a folder" + (error ? " (" + error.message() + ")" : std::string()));
    return false;
}
