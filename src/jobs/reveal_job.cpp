#include "reveal_job.h"

#include <cmath>

#include "messages.h"
#include "conversions/file_problems.h"
#include "picture/png_file.h"
#include "reveal/reveal.h"
#include "reveal/reveal_summary.h"
#include "stereogram_reading.h"

namespace {

RevealSettings settings_of(const RevealOptions& options) {
    RevealSettings settings;
    settings.separation = options.separation;
    if (options.classic) settings.linking = Linking::copy_from_left;
    settings.cross = options.cross;
    settings.jobs = options.jobs;
    return settings;
}

std::string dots(double count) { return std::to_string(std::lround(count)); }

bool written(const std::string& path, bool ok) {
    if (!ok) {
        tell(unwritable_problem(path, path));
        return false;
    }
    tell_written(path);
    return true;
}

// The far separation is the one the whole picture holds, not only the search's first guess.
int write_view(const RevealOptions& options, const StereoPicture& stereogram) {
    RevealPlan plan;
    StereoPicture view = reveal_view(stereogram, settings_of(options), plan);
    if (!plan.found) {
        tell(options.input + ": " + plan.why_not + "; nothing to line up, nothing written");
        return 1;
    }
    GreyImage image{view.width, view.height, std::move(view.red)};
    note(options.input + ": unlike its copy one far separation on (" + dots(plan.range.far) +
         " dots), white where the shapes are");
    return written(options.output, write_grey_png(options.output, image)) ? 0 : 1;
}

void tell_what_was_found(const RevealOptions& options, const Revealed& revealed) {
    std::string what = options.input + ": " + reveal_summary(revealed, options.separation.has_value());
    if (revealed.plan.found) note(what);
    else tell(what);
    if (std::string doubt = reveal_doubt(revealed); !doubt.empty()) tell(options.input + ": " + doubt);
}

}  // namespace

int run_reveal(const RevealOptions& options) {
    InputFiles inputs;
    add_stereogram_input(inputs, options.input);
    if (std::string problem = overwritten_input(inputs, options.output, options.output); !problem.empty()) {
        tell(problem);
        return 2;
    }
    if (std::string problem = unreplaceable_problem(options.output, options.output); !problem.empty()) {
        tell(problem);
        return 1;
    }
    StereoPicture stereogram;
    std::string problem = read_stereogram(options.input, stereogram);
    if (!problem.empty()) {
        tell(problem);
        return 1;
    }
    if (options.view) return write_view(options, stereogram);
    Revealed revealed = reveal_depth(stereogram, settings_of(options));
    tell_what_was_found(options, revealed);
    GreyImage depth{revealed.depth.width, revealed.depth.height, std::move(revealed.depth.grey)};
    if (!written(options.output, write_grey_png(options.output, depth))) return 1;
    return revealed.sure || (!revealed.plan.found && !revealed.tiled) ? 0 : 3;
}
