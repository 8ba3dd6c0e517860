/*
 * Turns a stereogram into a depth map or, with the view option, into a picture shifted by its far
 * separation. run_reveal settles whether the output path may be used before it reads the input, so
 * a refusal costs no search. Both routes then call reveal_depth with the same settings and end in
 * a PNG. The exit code is 2 when the output would overwrite the input, 1 when reading, writing or
 * finding a view fails, and 3 when a map was written but is unsure.
 */
#include "reveal_job.h"

#include <cmath>

#include "messages.h"
#include "file_problems.h"
#include "platform/picture/png_file.h"
#include "reveal/reveal.h"
#include "reveal/view_picture.h"
#include "stereogram_reading.h"

namespace {

// Linking is set only for the classic option; otherwise the default in RevealSettings stands.
RevealSettings settings_of(const RevealOptions& options) {
    RevealSettings settings;
    settings.separation = options.separation;
    if (options.classic) settings.linking = Linking::copy_from_left;
    settings.cross = options.cross;
    settings.jobs = options.jobs;
    return settings;
}

std::string dots(double count) { return std::to_string(std::lround(count)); }

// Tells the outcome of a write and passes it on, so the callers only have to choose an exit code.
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
    RevealPlan plan = reveal_depth(stereogram, settings_of(options)).plan;
    if (!plan.found) {
        tell(options.input + ": " + plan.why_not + "; nothing to line up, nothing written");
        return 1;
    }
    // The view shifts by whole dots, so the separation is rounded once here and the note below
    // reports the same number.
    int far = static_cast<int>(std::lround(plan.range.far));
    StereoPicture view = view_picture(stereogram, far, plan.linking);
    RgbImage image{view.width, view.height, std::vector<uint32_t>(static_cast<std::size_t>(view.width) * view.height)};
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) image.pixels[static_cast<std::size_t>(y) * view.width + x] = rgb_at(view, x, y);
    }
    note(options.input + ": shifted by the far separation, " + dots(far) + " dots");
    return written(options.output, write_rgb_png(options.output, image)) ? 0 : 1;
}

void tell_what_was_found(const RevealOptions& options, const Revealed& revealed) {
    if (!revealed.plan.found) {
        tell(options.input + ": nothing found: " + revealed.plan.why_not + "; the depth map is flat");
        return;
    }
    // A separation given by the user is reported in dots even when the plan is classic.
    std::string how = revealed.plan.classic && !options.separation
                          ? "the classic generator's 16 levels"
                          : "separations " + dots(revealed.plan.range.near) + " (near) to " +
                                dots(revealed.plan.range.far) + " (far) dots";
    // Shares become whole percentages: a matched share of 0.934 reads 93%, and a dip depth of 0.2
    // reads 80% clear, since a lower dip is the clearer one.
    note(options.input + ": " + how + ", " + dots(100 * revealed.matched_share) + "% of the dots matched, " +
         dots(100 * (1 - revealed.dip_depth)) + "% clear");
    if (!revealed.sure) {
        tell(options.input + (revealed.tiled ? ": unsure: a tiled pattern, whose own repeat may be taken for depth"
                                             : ": unsure: too few dots repeat clearly") +
             "; the map may be wrong (exit code 3)");
    }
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
    // The grey values are moved out here; after this only the plan and `sure` are read from
    // `revealed`.
    GreyImage depth{revealed.depth.width, revealed.depth.height, std::move(revealed.depth.grey)};
    if (!written(options.output, write_grey_png(options.output, depth))) return 1;
    // Finding nothing still writes the flat map and gives 0; 3 is kept for a map that was found
    // but is doubtful. A failed write has already returned 1.
    return revealed.plan.found && !revealed.sure ? 3 : 0;
}
