/*
 * Runs one job per input on the workers and turns the reports into messages and a count of
 * failures, which then becomes the exit code. The jobs share a progress line and an atomic
 * counter, since they may end on several threads at once. A reported error does not stop the other
 * inputs.
 */
#include "batch_runner.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "conversions/file_problems.h"
#include "messages.h"
#include "platform/host/worker_pool.h"

Workers::Workers(int count) : count_(std::max(count, 1)) {}

void Workers::run(int count, const std::function<void()>& start, const std::function<void(int)>& step) {
    run_on_workers(count_, count, start, step);
}

int run_batch_jobs(int inputs, Workers& workers, const std::function<JobReport(int input)>& job) {
    std::atomic<int> failed{0};
    Progress progress(inputs);
    workers.run(
        inputs, [] {},
        [&](int i) {
            JobReport report = job(i);
            for (const std::string& note : report.notes) progress.note(note);
            for (const std::string& path : report.written) progress.tell_written(path);
            if (!report.error.empty()) {
                progress.report_problem(report.error);
                ++failed;
            }
            // Failed inputs count as done too, so the line still reaches the total.
            progress.step();
        });
    return failed;
}

int run_batch_jobs(int inputs, int workers, const std::function<JobReport(int input)>& job) {
    // No more threads than inputs: 8 workers for 3 inputs make 3, and no inputs still make 1.
    Workers crew(std::min(workers, std::max(inputs, 1)));
    return run_batch_jobs(inputs, crew, job);
}

int batch_exit_code(int failed, int inputs) {
    if (failed == 0) return 0;
    report_problem(std::to_string(failed) + " of " + std::to_string(inputs) + " inputs failed");
    return 1;
}

bool make_output_directory(const std::string& directory) {
    namespace fs = std::filesystem;
    if (std::string problem = folder_problem(directory); !problem.empty()) {
        report_problem(problem);
        return false;
    }
    std::error_code error;
    fs::create_directories(directory, error);
    // The folder itself is asked, as create_directories also returns false when the folder was
    // there already.
    if (fs::is_directory(directory, error)) return true;
    report_problem(directory + ": cannot be made a folder" + (error ? " (" + error.message() + ")" : std::string()));
    return false;
}
