/*
 * Draws a text as a one-channel grey depth map and writes it to a picture file. The output's name
 * and whether it may be replaced are checked before the drawing, so a hopeless output costs no
 * work. Each failure is told to the user and turned into an exit code.
 */
#include "text_depth_job.h"

#include "conversions/file_problems.h"
#include "depth_text/text_depth_map.h"
#include "messages.h"
#include "render/dots_file.h"
#include "render/file_rows.h"

int run_text_depth(const TextDepthOptions& options) {
    // An unusable name ends with code 2; the failures after it end with 1.
    if (std::string problem = output_name_problem(options.output, JpegOutput::taken); !problem.empty()) {
        report_problem(options.output + ": " + problem + "; nothing written");
        return 2;
    }
    if (std::string refusal = unreplaceable_problem(options.output, options.output); !refusal.empty()) {
        report_problem(refusal);
        return 1;
    }
    std::string problem;
    std::optional<GreyPicture> picture =
        depth_map_of_text(options.text, options.width, options.height, options.level, options.lines, problem);
    if (!picture) {
        report_problem("--text: " + problem + "; nothing written");
        return 1;
    }
    std::string error;
    if (!write_dots_file(options.output, picture->width, picture->height, 1, picture->grey.data(), {}, error)) {
        std::string why = unwritable_problem(options.output, options.output);
        // When the look at the output finds only the general reason, the writer's own error is
        // shown instead, as it says more.
        report_problem(why == options.output + ": cannot be written" ? options.output + ": " + error : why);
        return 1;
    }
    tell_written(options.output);
    return 0;
}
