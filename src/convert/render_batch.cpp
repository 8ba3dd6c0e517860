/*
 * Checks a batch of depth maps, names the picture an input makes and renders the inputs as jobs,
 * folding their outcomes into one exit code. run_render_batch does not repeat the checks of
 * render_batch_problem, so a caller runs those first.
 */
#include "render_batch.h"

#include <filesystem>
#include <map>
#include <random>

#include "batch_runner.h"
#include "messages.h"
#include "render/render_file.h"

namespace {

namespace fs = std::filesystem;

// One input with -o naming a folder (one that exists, or any name ending in "/") is
// written into it, as several inputs always are.
bool into_folder(const RenderBatch& batch) {
    if (batch.inputs.size() > 1) return true;
    // With an error_code a failed lookup counts as "not a folder" instead of throwing.
    std::error_code error;
    return !batch.output.empty() && (batch.output.back() == '/' || fs::is_directory(batch.output, error));
}

uint64_t fresh_seed() {
    std::random_device device;
    // Widening before the shift keeps the first draw's 32 bits, which become the seed's upper
    // half.
    return uint64_t(device()) << 32 | device();
}

std::string output_for(const RenderBatch& batch, bool folder, const std::string& input) {
    return folder ? (fs::path(batch.output) / render_output_name(input)).string() : batch.output;
}

// The first input whose picture an earlier input already makes, or -1.
int clashing(const std::vector<std::string>& inputs) {
    // Only the made names are compared: a/x.png and b/x.bmp both make x.png, so the second one's
    // index comes back.
    std::map<std::string, int> names;
    for (int i = 0; i < static_cast<int>(inputs.size()); ++i) {
        if (!names.emplace(render_output_name(inputs[i]), i).second) return i;
    }
    return -1;
}

}  // namespace

std::string render_output_name(const std::string& input) {
    return fs::path(input).filename().replace_extension(".png").string();
}

std::string render_batch_problem(const RenderBatch& batch) {
    if (batch.inputs.empty()) return "render needs a depth map";
    if (batch.output.empty()) return "render needs an output (-o FILE, or -o FOLDER for several depth maps)";
    if (batch.output == "-" && batch.inputs.size() > 1) return "-o - takes one depth map, not " + std::to_string(batch.inputs.size());
    return settings_problem(batch.settings);
}

int run_render_batch(const RenderBatch& batch, const std::string& software) {
    bool folder = into_folder(batch);
    // Checked before the folder is made, so a refused batch leaves nothing behind.
    if (int clash = folder ? clashing(batch.inputs) : -1; clash >= 0) {
        tell(batch.inputs[clash] + ": another input already makes " + render_output_name(batch.inputs[clash]) + " in " +
             batch.output);
        return 2;
    }
    if (folder && !make_output_directory(batch.output)) return 1;
    int count = static_cast<int>(batch.inputs.size());
    int worst = 0;
    int failed = run_batch_jobs(count, 1, [&](int i) {
        // A copy for this job, so a fresh seed reaches this picture alone.
        RenderSettings settings = batch.settings;
        if (batch.fresh_seeds) settings.seed = fresh_seed();
        std::string output = output_for(batch, folder, batch.inputs[i]);
        RenderResult result = render_file(batch.inputs[i], output, settings, software);
        // The jobs share `worst` without a lock, which relies on their not running at the same
        // time.
        worst = std::max(worst, result.exit_code);
        JobReport report;
        report.error = result.error;
        if (result.exit_code == 0 && output != "-") report.written.push_back(output);
        return report;
    });
    // A 2 from a picture outranks the count of failures: codes 0, 1 and 2 give 2.
    if (worst == 2) return 2;
    // One picture's failure has been told already.
    return count == 1 ? failed : batch_exit_code(failed, count);
}
