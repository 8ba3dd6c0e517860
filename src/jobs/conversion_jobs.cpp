#include "conversion_jobs.h"

#include <filesystem>

#include "batch_input.h"
#include "classic/depth_settings.h"
#include "conversions/picture_files.h"
#include "input_guard.h"
#include "messages.h"
#include "platform/graphics/graphics_kit.h"
#include "stereogram_job.h"

namespace {

std::string working_directory() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

// A plane set may be named by its base or by its ".B1" file.
std::string plane_set_base(const std::string& operand) {
    BatchInput input = batch_input(operand);
    return input.kind == SourceKind::plane_set ? input.base : operand;
}

constexpr int exit_bad_usage = 2;

// Told, and true, when the output is the input.
bool would_overwrite(const std::string& problem) {
    if (problem.empty()) return false;
    report_problem(problem);
    return true;
}

int finish(const std::string& problem) {
    if (problem.empty()) return 0;
    report_problem(problem);
    return 1;
}

}  // namespace

// Depth levels go into the palette index of the default layer order: index = level.
int run_planes_conversion(const Options& options) {
    start_machine(working_directory());
    std::string base = plane_set_base(options.operands[1]);
    InputFiles inputs;
    add_input_file(inputs, options.operands[0], options.operands[0]);
    if (would_overwrite(overwritten_input_set(inputs, base))) return exit_bad_usage;
    gk_set_active_page(0);
    std::string remark;
    const std::string& input = options.operands[0];
    std::string problem = load_picture_file(input, options.reading, DepthSettings{}.layer_palette, remark);
    if (!remark.empty()) note(remark);
    remark.clear();
    if (problem.empty()) problem = save_plane_set(base, remark);
    if (problem.empty() && !remark.empty()) note(remark);
    if (problem.empty())
        for (const std::string& path : plane_file_paths(base)) tell_written(path);
    return finish(problem);
}

int run_png_conversion(const Options& options) {
    start_machine(working_directory());
    std::string base = plane_set_base(options.operands[0]);
    InputFiles inputs;
    add_input_plane_set(inputs, base);
    if (would_overwrite(overwritten_input(inputs, options.operands[1], options.operands[1]))) return exit_bad_usage;
    gk_set_active_page(0);
    std::string problem = load_plane_set(base);
    // "depth.png.B1: no such file" would hide that a picture was given where a set belongs.
    if (!problem.empty() && batch_input(options.operands[0]).kind == SourceKind::png) {
        problem = options.operands[0] +
                  ": a picture file, not a plane set; png takes a plane set (BASE or BASE.B1), "
                  "planes makes one of a picture";
    }
    if (problem.empty()) problem = save_png_picture(options.operands[1], options.scale);
    if (problem.empty()) tell_written(shown_output(options.operands[1]));
    return finish(problem);
}
