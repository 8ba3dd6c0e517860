/*
 * Renders depth maps to pictures, one input at a time. Clashing names, outputs that are inputs and
 * an unfit output name refuse the whole command before the folder is made or a picture rendered.
 * Each job gives a report to the shared batch runner and raises a common worst exit code; that
 * code and the count of failures decide the result. run_render_batch does not call
 * render_batch_problem itself, so a caller that wants the batch's options checked must do so
 * first.
 */
#include "render_batch.h"

#include <filesystem>
#include <map>
#include <random>

#include "batch_runner.h"
#include "conversions/file_problems.h"
#include "input_guard.h"
#include "messages.h"
#include "platform/host/replace_file.h"
#include "render/file_rows.h"
#include "render/render_file.h"

namespace {

namespace fs = std::filesystem;

// One input with -o naming a folder (one that exists, or any name ending in "/") is
// written into it, as several inputs always are.
bool into_folder(const RenderBatch& batch) {
    if (batch.inputs.size() > 1) return true;
    std::error_code error;
    return !batch.output.empty() && (batch.output.back() == '/' || fs::is_directory(batch.output, error));
}

uint64_t fresh_seed() {
    std::random_device device;
    // Two draws of 32 bits fill the high and the low half of the seed.
    return uint64_t(device()) << 32 | device();
}

std::string output_for(const RenderBatch& batch, bool folder, const std::string& input) {
    return folder ? (fs::path(batch.output) / render_output_name(input)).string() : batch.output;
}

// The first input whose picture an earlier input already makes, or -1.
int clashing(const std::vector<std::string>& inputs) {
    std::map<std::string, int> names;
    for (int i = 0; i < static_cast<int>(inputs.size()); ++i) {
        // "a/cat.png" and "b/cat.tif" both make cat.png, so the second one's index, 1, is
        // returned.
        if (!names.emplace(render_output_name(inputs[i]), i).second) return i;
    }
    return -1;
}

}  // namespace

std::string render_output_name(const std::string& input) {
    if (input == "-") return "standard-input.png";
    // Only the last extension goes: "maps/cat.v2.tif" makes "cat.v2.png".
    return fs::path(input).filename().replace_extension(".png").string();
}

std::string render_batch_problem(const RenderBatch& batch) {
    if (batch.inputs.empty()) return "render needs a depth map";
    if (batch.output.empty()) return "render needs an output (-o FILE, or -o FOLDER for several depth maps)";
    if (batch.output == "-" && batch.inputs.size() > 1)
        return "-o - takes one depth map, not " + std::to_string(batch.inputs.size());
    // Standard input is read once.
    int standard_inputs = 0;
    for (const std::string& input : batch.inputs) standard_inputs += input == "-";
    if (standard_inputs > 1) return "standard input (-) can be given only once";
    if (batch.settings.pattern == "-") return "--pattern cannot come from standard input (-)";
    if (batch.settings.texture == "-") return "--texture cannot come from standard input (-)";
    if (batch.settings.mask == "-") return "--mask cannot go to standard output (-)";
    if (!batch.settings.mask.empty() && batch.inputs.size() > 1) return "--mask takes one depth map";
    return settings_problem(batch.settings);
}

namespace {

// The first output that is one of the inputs (a depth map or the pattern), or "".
std::string overwritten(const RenderBatch& batch, bool folder) {
    InputFiles files;
    for (const std::string& input : batch.inputs) add_input_file(files, input, input);
    for (const std::string* named :
         {&batch.settings.pattern, &batch.settings.texture, &batch.settings.texture_background}) {
        // A value that starts with '#' is not taken as a file name here, so it is not held against
        // an output.
        if (!named->empty() && named->front() != '#') add_input_file(files, *named, *named);
    }
    if (!batch.settings.mask.empty()) {
        // The mask is an output too, so it may not replace an input either.
        if (std::string problem = overwritten_input(files, batch.settings.mask, batch.settings.mask);
            !problem.empty()) {
            return problem;
        }
    }
    for (const std::string& input : batch.inputs) {
        std::string output = output_for(batch, folder, input);
        if (std::string problem = overwritten_input(files, output, output); !problem.empty()) return problem;
    }
    return {};
}

// The companion's reasons where it has one (a folder missing, a read-only file), the
// engine's otherwise.
std::string output_problem(const RenderResult& result, const std::string& output) {
    if (output == "-") return result.error;
    std::string why = unwritable_problem(output, output);
    // The general answer holds no reason, so the engine's error is told instead. The comparison
    // rests on the exact wording that unwritable_problem uses.
    return why == output + ": cannot be written" ? result.error : why;
}

JobReport render_one(const RenderBatch& batch, const std::string& input, const std::string& output,
                     const std::string& software, int& worst) {
    RenderSettings settings = batch.settings;
    if (batch.fresh_seeds) settings.seed = fresh_seed();
    JobReport report;
    // Asked before the render, so no work is spent on a picture that could not be put in place.
    if (output != "-") report.error = unreplaceable_problem(output, output);
    if (!report.error.empty()) {
        worst = std::max(worst, 1);
        return report;
    }
    RenderResult result = render_file(input, output, settings, software);
    // The highest code stays: 0, 2 and 1 in turn leave 2.
    worst = std::max(worst, result.exit_code);
    report.error = result.output_failed ? output_problem(result, output) : result.error;
    if (!result.note.empty()) report.notes.push_back(result.note);
    if (result.exit_code == 0 && output != "-") report.written.push_back(output);
    return report;
}

}  // namespace

int run_render_batch(const RenderBatch& batch, const std::string& software) {
    bool folder = into_folder(batch);
    if (int clash = folder ? clashing(batch.inputs) : -1; clash >= 0) {
        report_problem(batch.inputs[clash] + ": another input already makes " +
                       render_output_name(batch.inputs[clash]) + " in " + batch.output);
        return 2;
    }
    if (std::string problem = overwritten(batch, folder); !problem.empty()) {
        report_problem(problem);
        return 2;
    }
    // What is at the output's place (a pipe, a folder, a loop of links) is told first, by the render.
    bool placed = folder || batch.output == "-" || unreplaceable_problem(batch.output, batch.output).empty();
    JpegOutput jpeg = batch.lossy ? JpegOutput::lossy : JpegOutput::refused;
    // In a folder the names are made here and end in ".png", so only a single output's name needs
    // this check.
    if (std::string problem = placed && !folder ? output_name_problem(batch.output, jpeg) : ""; !problem.empty()) {
        report_problem(batch.output + ": " + problem + "; nothing written");
        return 2;
    }
    if (folder && !make_output_directory(batch.output)) return 1;
    // Must come before run_batch_jobs, whose Progress reads this flag once as it is made.
    if (batch.output == "-") picture_goes_to_standard_output();
    int count = static_cast<int>(batch.inputs.size());
    int worst = 0;
    if (count > 1) queue_set_replacements();
    // One worker, so the plain int worst is written by one job at a time.
    int failed = run_batch_jobs(count, 1, [&](int i) {
        std::string output = output_for(batch, folder, batch.inputs[i]);
        return render_one(batch, batch.inputs[i], output, software, worst);
    });
    // Problems from putting the queued sets in place come after the jobs' own reports and add to
    // the count, so the exit code shows them.
    for (const std::string& problem : put_queued_sets_in_place()) {
        report_problem(problem);
        ++failed;
    }
    // A 2 from any render outranks the count, and the "N of TOTAL" line is then left out.
    if (worst == 2) return 2;
    // One picture's failure has been told already.
    return count == 1 ? failed : batch_exit_code(failed, count);
}
