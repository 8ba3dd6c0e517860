/*
 * Runs numbered steps on a crew of threads, the calling one included, and builds the batch loop
 * with its failure count on that. run posts a task under the mutex and raises round_; the waiting
 * threads wake, draw step numbers from next_ until none is left, then count themselves out of
 * busy_. Calls of run on one crew must follow one another, since they share the task, next_ and
 * busy_.
 */
#include "batch_runner.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "file_problems.h"
#include "messages.h"

Workers::Workers(int count) {
    // Counts from 1 because the calling thread is the first worker: a count of 4 starts three
    // threads, and a count of 1 starts none, leaving every step to run's caller.
    for (int i = 1; i < count; ++i) threads_.emplace_back([this] { serve(); });
}

Workers::~Workers() {
    {
        // Set under the mutex, so a thread that has just tested the condition and is about to
        // sleep cannot miss the wake-up.
        std::lock_guard<std::mutex> guard(mutex_);
        closing_ = true;
    }
    posted_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

// Steps are handed out under the mutex: a step is a picture or a file's look, far longer
// than the handing out, and a thread past the last step leaves at once.
void Workers::take_part(const Task& task) {
    bool started = false;
    for (;;) {
        int i;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (next_ >= task.count) return;
            i = next_++;
        }
        // Left until a step is in hand, so a thread that comes too late for one skips the cost of
        // `start`.
        if (!started) {
            (*task.start)();
            started = true;
        }
        (*task.step)(i);
    }
}

void Workers::serve() {
    // The last round this thread joined. Comparing numbers keeps it from joining the same task
    // twice while that task is still posted.
    unsigned long seen = 0;
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> guard(mutex_);
            posted_.wait(guard, [&] { return closing_ || round_ != seen; });
            if (closing_) return;
            seen = round_;
            task = task_;
        }
        take_part(task);
        std::lock_guard<std::mutex> guard(mutex_);
        if (--busy_ == 0) finished_.notify_all();
    }
}

void Workers::run(int count, const std::function<void()>& start, const std::function<void(int)>& step) {
    // Holds pointers to the caller's functions, which stay valid because run does not return
    // before busy_ is 0.
    Task task{count, &start, &step};
    {
        std::lock_guard<std::mutex> guard(mutex_);
        task_ = task;
        next_ = 0;
        // Counts threads that will find no step left, too. Without them run could return, and the
        // next task be posted, while a late thread still held pointers from this one.
        busy_ = static_cast<int>(threads_.size());
        ++round_;
    }
    posted_.notify_all();
    take_part(task);
    std::unique_lock<std::mutex> guard(mutex_);
    finished_.wait(guard, [&] { return busy_ == 0; });
}

void run_in_parallel(int count, int workers, const std::function<void()>& start,
                     const std::function<void(int)>& step) {
    // No more threads than steps: 8 workers for 3 steps make a crew of 3.
    Workers crew(std::min(workers, count));
    crew.run(count, start, step);
}

int run_batch_jobs(int inputs, Workers& workers, const std::function<JobReport(int input)>& job) {
    // Atomic because jobs can fail on several threads at once.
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
