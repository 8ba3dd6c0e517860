// What every batch of the companion shares: inputs taken one after another by a few
// workers, the progress line, and how failures are counted and told.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct JobReport {
    std::string error;                  // empty when the input's output was written
    std::vector<std::string> notes;     // things the user should know, the job done all the same
    std::vector<std::string> written;   // the files made
};

// A batch's threads, this one among them, made once and kept for all its steps: a thread's
// machine is its own, and one made for every step would be mapped, filled and unmapped again
// on every thread each time.
class Workers {
public:
    explicit Workers(int count);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;
    int count() const { return static_cast<int>(threads_.size()) + 1; }

    // step(i) for every i below `count`, on all the threads; `start` first on each thread that
    // takes a step. Steps may run in any order; back when all are done.
    void run(int count, const std::function<void()>& start, const std::function<void(int)>& step);

private:
    struct Task {
        int count = 0;
        const std::function<void()>* start = nullptr;
        const std::function<void(int)>* step = nullptr;
    };
    void take_part(const Task& task);
    void serve();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable posted_, finished_;
    Task task_;
    unsigned long round_ = 0;   // which task is posted
    int next_ = 0;              // the next step to take, under the mutex
    int busy_ = 0;              // threads still in the posted task
    bool closing_ = false;
};

// job(i) for every input i on the workers, each report told as it comes; the number of
// inputs that failed.
int run_batch_jobs(int inputs, Workers& workers, const std::function<JobReport(int input)>& job);
int run_batch_jobs(int inputs, int workers, const std::function<JobReport(int input)>& job);

// step(i) for every i on `workers` threads made for it, this one among them; `start` first
// on each thread that takes a step. Steps may run in any order.
void run_in_parallel(int count, int workers, const std::function<void()>& start,
                     const std::function<void(int)>& step);

// The batch's exit code: 0, or 1 after telling "N of TOTAL inputs failed".
int batch_exit_code(int failed, int inputs);

// The output folder, made if missing; false (and told) when it cannot be had.
bool make_output_directory(const std::string& directory);
