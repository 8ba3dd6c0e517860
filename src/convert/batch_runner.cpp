#include "batch_runner.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "file_problems.h"
#include "messages.h"

void run_in_parallel(int count, int workers, const std::function<void()>& start,
                     const std::function<void(int)>& step) {
    std::atomic<int> next{0};
    auto work = [&] {
        start();
        for (int i; (i = next++) < count;) step(i);
    };
    std::vector<std::thread> threads;
    for (int w = 1; w < std::min(workers, count); ++w) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
}

int run_batch_jobs(int inputs, int workers, const std::function<JobReport(int input)>& job) {
    std::atomic<int> failed{0};
    Progress progress(inputs);
    run_in_parallel(inputs, workers, [] {}, [&](int i) {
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
