#include "batch.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "batch_input.h"
#include "batch_runner.h"
#include "conversions/picture_files.h"
#include "input_guard.h"
#include "messages.h"
#include "platform/host/folder_index.h"
#include "platform/host/processors.h"
#include "platform/host/replace_file.h"
#include "stereogram_job.h"

namespace {

namespace fs = std::filesystem;

int worker_count(const Options& options, std::size_t inputs) {
    int jobs = options.jobs > 0 ? options.jobs : usable_processors();
    return std::clamp<int>(jobs, 1, static_cast<int>(std::max<std::size_t>(inputs, 1)));
}

// The folders the inputs lie in, when they are few: the folder index keeps a few dozen listings,
// and one listed ahead only to be dropped before its pictures come would be listed twice.
std::vector<std::string> folders_to_list_ahead(const std::vector<std::string>& operands) {
    constexpr std::size_t most = 8;
    std::vector<std::string> folders;
    for (const std::string& operand : operands) {
        if (operand == standard_stream) continue;
        std::string folder = folder_of(operand);
        if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
        if (folders.size() == most) return {};
        folders.push_back(std::move(folder));
    }
    return folders;
}

// Folders listed on a thread of their own, done when it goes.
class ListingAhead {
public:
    explicit ListingAhead(std::vector<std::string> folders) {
        if (folders.empty()) return;
        thread_ = std::thread([folders = std::move(folders)] {
            for (const std::string& folder : folders) list_folder_ahead(folder);
        });
    }
    ~ListingAhead() {
        if (thread_.joinable()) thread_.join();
    }
    ListingAhead(const ListingAhead&) = delete;
    ListingAhead& operator=(const ListingAhead&) = delete;

private:
    std::thread thread_;
};

// The settings every job shares; false when they cannot be had (already told).
bool batch_settings(const Options& options, BatchSettings& settings) {
    std::error_code error;
    settings.working_directory = fs::current_path(error).string();
    settings.output_directory = options.output_directory;
    settings.reading = options.reading;
    settings.png_output = options.png_output;
    settings.scale = options.scale;
    settings.mono = options.mono;
    settings.no_marks = options.no_marks;
    if (options.conditions_file.empty()) return true;
    start_machine(settings.working_directory);
    std::string problem;
    settings.conditions = read_conditions_file(options.conditions_file, problem);
    if (!settings.conditions) report_problem(problem);
    return settings.conditions.has_value();
}

// The files one input reads.
InputFiles files_read_by(const BatchInput& input) {
    InputFiles files;
    if (input.given == standard_stream) {
        add_input_file(files, standard_stream, standard_stream);
        return files;
    }
    if (input.kind == SourceKind::png) add_input_file(files, input.given, input.given);
    else add_input_plane_set(files, input.base);
    add_input_dos_file(files, input.base + ".RDS");
    return files;
}

// The first output that is one of the batch's inputs, or "". Only outputs already there can
// be; the inputs' files are looked up only when there are such. The lookups run on the
// batch's workers; the first name given for a file is the one told.
std::string overwritten_input(const std::vector<BatchInput>& inputs, const Options& options,
                              const BatchSettings& settings, Workers& workers) {
    const int count = static_cast<int>(inputs.size());
    auto start = [&] { start_machine(settings.working_directory); };
    std::vector<char> there(inputs.size());
    workers.run(count, start, [&](int i) {
        std::string output = output_path(inputs[i], settings);
        there[i] = settings.png_output ? output_is_there(output, output) : output_set_is_there(output);
    });
    if (std::find(there.begin(), there.end(), 1) == there.end()) return {};
    std::vector<InputFiles> read(inputs.size());
    workers.run(count, start, [&](int i) { read[i] = files_read_by(inputs[i]); });
    InputFiles files;
    for (const InputFiles& each : read) files.shown.insert(each.shown.begin(), each.shown.end());
    start();
    if (!options.conditions_file.empty()) add_input_dos_file(files, options.conditions_file);
    std::vector<std::string> problems(inputs.size());
    workers.run(count, start, [&](int i) {
        if (!there[i]) return;
        std::string output = output_path(inputs[i], settings);
        problems[i] =
            settings.png_output ? overwritten_input(files, output, output) : overwritten_input_set(files, output);
    });
    for (const std::string& problem : problems) {
        if (!problem.empty()) return problem;
    }
    return {};
}

}  // namespace

int run_stereogram_batch(const Options& options) {
    const int worker_threads = worker_count(options, options.operands.size());
    // Every picture looks beside it for its own ".RDS" file, case-blind: with workers to spare,
    // its folder is listed while the inputs and outputs are looked at, not by the first pictures
    // while the others wait.
    std::optional<ListingAhead> listing;
    if (worker_threads > 1) listing.emplace(folders_to_list_ahead(options.operands));
    Workers workers(worker_threads);
    std::vector<BatchInput> inputs(options.operands.size());
    workers.run(
        static_cast<int>(inputs.size()), [] {}, [&](int i) { inputs[i] = batch_input(options.operands[i]); });
    if (int clash = clashing_input(inputs); clash >= 0) {
        report_problem(inputs[clash].given + ": another input already makes " + inputs[clash].name + " in " +
                       options.output_directory);
        return 2;
    }
    BatchSettings settings;
    if (!batch_settings(options, settings)) return 1;
    if (std::string problem = overwritten_input(inputs, options, settings, workers); !problem.empty()) {
        report_problem(problem);
        return 2;
    }
    if (options.output_directory != standard_stream && !make_output_directory(options.output_directory)) return 1;
    if (options.output_directory == standard_stream) picture_goes_to_standard_output();
    int count = static_cast<int>(inputs.size());
    listing.reset();
    // Sets go into place in groups, each group with one sync of the disk.
    if (count > 1) queue_set_replacements();
    // Machines are per thread: each job starts its own.
    int failed = run_batch_jobs(count, workers, [&](int i) { return make_one_stereogram(inputs[i], settings); });
    for (const std::string& problem : put_queued_sets_in_place()) {
        report_problem(problem);
        ++failed;
    }
    return batch_exit_code(failed, count);
}
