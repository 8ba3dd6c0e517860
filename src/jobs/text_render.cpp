/*
 * Renders a text as a hidden picture without a depth map file in between. The batch is first
 * checked for what a text render cannot take, then the run settles size, seed and output, refuses
 * outputs it must not write, lays out the text and hands the renderer a function that makes depth
 * rows on request. The check must come before the run, which relies on a non-empty output name.
 */
#include "text_render.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>

#include "conversions/file_problems.h"
#include "depth_text/text_depth_map.h"
#include "input_guard.h"
#include "messages.h"
#include "render/file_rows.h"
#include "render/render_file.h"

namespace {

namespace fs = std::filesystem;

// Width 0 stands for no size given, and then both sides are replaced. The check and the run both
// go through here, so they judge and use the same size.
RenderSettings sized(const RenderBatch& batch) {
    RenderSettings settings = batch.settings;
    if (settings.width == 0) {
        settings.width = text_render_width;
        settings.height = text_render_height;
    }
    return settings;
}

// -o naming a folder (one there, or a name ending in "/") takes text.png.
std::string output_of(const RenderBatch& batch) {
    std::error_code error;
    // back() needs a non-empty name, which text_render_problem makes sure of.
    bool folder = batch.output.back() == '/' || fs::is_directory(batch.output, error);
    return folder ? (fs::path(batch.output) / "text.png").string() : batch.output;
}

int fail(const std::string& text, int code) {
    report_problem(text);
    return code;
}

}  // namespace

std::string text_render_problem(const RenderBatch& batch) {
    if (!batch.inputs.empty()) return "render takes depth maps or --text, not both";
    if (batch.output.empty()) return "render needs an output (-o FILE)";
    return settings_problem(sized(batch));
}

int run_text_render(const RenderBatch& batch, const TextRender& text, const std::string& software) {
    RenderSettings settings = sized(batch);
    settings.depth_options = text_depth_options(text.text, text.level, text.lines);
    // One random_device value fills 32 bits, so two are joined for a 64-bit seed: a low half of 1
    // and a high half of 2 give 0x200000001.
    if (batch.fresh_seeds) settings.seed = std::random_device()() | uint64_t(std::random_device()()) << 32;
    std::string output = output_of(batch);
    // The pattern is the only file read here, so it is the only one the output could overwrite.
    if (!settings.pattern.empty()) {
        InputFiles inputs;
        add_input_file(inputs, settings.pattern, settings.pattern);
        if (std::string problem = overwritten_input(inputs, output, output); !problem.empty()) return fail(problem, 2);
    }
    // Standard output has no file to replace.
    if (output != "-") {
        if (std::string problem = unreplaceable_problem(output, output); !problem.empty()) return fail(problem, 1);
    }
    JpegOutput jpeg = batch.lossy ? JpegOutput::lossy : JpegOutput::refused;
    if (std::string problem = output_name_problem(output, jpeg); !problem.empty()) {
        return fail(output + ": " + problem + "; nothing written", 2);
    }
    std::string problem;
    // Without a layout there is nothing to draw, and the reason is left in problem.
    std::optional<TextLayout> layout = text_to_draw(text.text, settings.width, settings.height, text.lines, problem);
    if (!layout) return fail("--text: " + problem + "; nothing written", 1);
    // Made row by row as the render needs them: a large picture's map is never held whole.
    TextRows rows(*layout, settings.width, settings.height);
    // Spreads a level over 16 bits: 15 * 17 * 257 is 65535, the nearest depth, and level 8 gives
    // 34952. The clamp keeps an out-of-range level from wrapping in the cast.
    const uint16_t near = static_cast<uint16_t>(std::clamp(text.level, 0, depth_text_levels - 1) * 17 * 257);
    // Holds rows and near by reference, so it must not be used after this function returns.
    DepthRowMaker depth = [&](int y, uint16_t* row) {
        // One buffer for each thread that asks for rows, kept between calls, so threads do not
        // share it and rows do not allocate anew.
        thread_local std::vector<uint8_t> dots;
        dots.resize(rows.width());
        rows.row(y, dots.data(), 1);
        for (int x = 0; x < rows.width(); ++x) row[x] = dots[x] ? near : 0;
    };
    RenderResult result = render_made_rows(depth, "--text", output, settings, software);
    if (result.exit_code != 0) {
        // A failed output file gets the fuller explanation of why it cannot be written. If that is
        // only the general sentence, or the failure lies elsewhere, the renderer's own error
        // stands.
        std::string why = result.output_failed && output != "-" ? unwritable_problem(output, output) : result.error;
        if (why == output + ": cannot be written") why = result.error;
        return fail(why, result.exit_code);
    }
    if (!result.note.empty()) note(result.note);
    if (output != "-") tell_written(output);
    return 0;
}
