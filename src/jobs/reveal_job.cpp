/*
 * Reads a stereogram and writes either its depth map or, with the view option, a blended picture.
 * The output is checked before the stereogram is read: that it is not the input, that its place
 * can be replaced, that its name suits. After that a failure to read or write gives 1, and a map
 * that was written may still give 3 when the result is doubtful. Both ways use the same settings
 * and the same writer.
 */
#include "reveal_job.h"

#include <cmath>

#include "conversions/file_problems.h"
#include "conversions/picture_files.h"
#include "messages.h"
#include "platform/host/processors.h"
#include "render/dots_file.h"
#include "render/file_rows.h"
#include "reveal/reveal.h"
#include "reveal/reveal_summary.h"
#include "stereogram_reading.h"

namespace {

RevealSettings settings_of(const RevealOptions& options) {
    RevealSettings settings;
    settings.separation = options.separation;
    if (options.classic) settings.linking = Linking::copy_from_left;
    settings.cross = options.cross;
    // 0 or less means as many jobs as usable_processors gives.
    settings.jobs = options.jobs > 0 ? options.jobs : usable_processors();
    return settings;
}

std::string shown_input(const std::string& path) { return path == "-" ? "standard input" : path; }

// Rounded to whole dots: 41.6 is told as 42.
std::string dots(double count) { return std::to_string(std::lround(count)); }

bool written(const std::string& path, int width, int height, int channels, const std::vector<uint8_t>& dots) {
    std::string error;
    if (!write_dots_file(path, width, height, channels, dots.data(), {}, error)) {
        std::string why = path == "-" ? "" : unwritable_problem(path, path);
        // The path's own reason is told when there is one; for standard output, or when that
        // answer is only the general one, the writer's error is told.
        report_problem(why.empty() || why == path + ": cannot be written" ? shown_output(path) + ": " + error : why);
        return false;
    }
    if (path != "-") tell_written(path);
    return true;
}

// The far separation is the one the whole picture holds, not only the search's first guess.
int write_view(const RevealOptions& options, const StereoPicture& stereogram) {
    RevealPlan plan;
    StereoPicture view = reveal_view(stereogram, settings_of(options), plan);
    // Unlike the depth map, a view with nothing found is not written.
    if (!plan.found) {
        report_problem(shown_input(options.input) + ": " + plan.why_not + "; nothing to line up, nothing written");
        return 1;
    }
    note(shown_input(options.input) + ": unlike its copy one far separation on (" + dots(plan.range.far) +
         " dots), white where the shapes are");
    return written(options.output, view.width, view.height, 1, view.red) ? 0 : 1;
}

void tell_what_was_found(const RevealOptions& options, const Revealed& revealed) {
    std::string what = shown_input(options.input) + ": " + reveal_summary(revealed, options.separation.has_value());
    // A find is a note, which -q hides; nothing found is told even then, though the map is still
    // written.
    if (revealed.plan.found) note(what);
    else report_problem(what);
    if (std::string doubt = reveal_doubt(revealed); !doubt.empty())
        report_problem(shown_input(options.input) + ": " + doubt);
}

}  // namespace

int run_reveal(const RevealOptions& options) {
    InputFiles inputs;
    add_stereogram_input(inputs, options.input);
    if (std::string problem = overwritten_input(inputs, options.output, options.output); !problem.empty()) {
        report_problem(problem);
        return 2;
    }
    if (std::string problem = options.output == "-" ? "" : unreplaceable_problem(options.output, options.output);
        !problem.empty()) {
        report_problem(problem);
        return 1;
    }
    if (std::string problem =
            output_name_problem(options.output, options.lossy ? JpegOutput::lossy : JpegOutput::refused);
        !problem.empty()) {
        report_problem(options.output + ": " + problem + "; nothing written");
        return 2;
    }
    StereoPicture stereogram;
    std::string problem = read_stereogram(options.input, stereogram);
    if (!problem.empty()) {
        report_problem(problem);
        return 1;
    }
    if (options.view) return write_view(options, stereogram);
    Revealed revealed = reveal_depth(stereogram, settings_of(options));
    tell_what_was_found(options, revealed);
    if (!written(options.output, revealed.depth.width, revealed.depth.height, 1, revealed.depth.grey)) return 1;
    // Sure gives 0, and so does nothing found in an untiled picture; when not sure, a find or a
    // tiled pattern gives 3.
    return revealed.sure || (!revealed.plan.found && !revealed.tiled) ? 0 : 3;
}
