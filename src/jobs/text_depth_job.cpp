#include "text_depth_job.h"

#include "depth_text/text_depth_map.h"
#include "messages.h"
#include "conversions/file_problems.h"
#include "picture/png_file.h"

int run_text_depth(const TextDepthOptions& options) {
    if (std::string refusal = unreplaceable_problem(options.output, options.output); !refusal.empty()) {
        tell(refusal);
        return 1;
    }
    std::string problem;
    std::optional<GreyPicture> picture =
        depth_map_of_text(options.text, options.width, options.height, options.level, options.lines, problem);
    if (!picture) {
        tell("--text: " + problem + "; nothing written");
        return 1;
    }
    GreyImage image{picture->width, picture->height, std::move(picture->grey)};
    if (!write_grey_png(options.output, image)) {
        tell(unwritable_problem(options.output, options.output));
        return 1;
    }
    tell_written(options.output);
    return 0;
}
