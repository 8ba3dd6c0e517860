#include "text_render.h"

#include <filesystem>
#include <random>

#include "depth_text/text_depth_map.h"
#include "conversions/file_problems.h"
#include "input_guard.h"
#include "messages.h"
#include "picture/png_file.h"
#include "render/render_file.h"

namespace {

namespace fs = std::filesystem;

RenderSettings sized(const RenderBatch& batch) {
    RenderSettings settings = batch.settings;
    if (settings.width == 0) {
        settings.width = text_render_width;
        settings.height = text_render_height;
    }
    return settings;
}

// As a shell takes it back: in single quotes, each of its own closing, escaped, reopening.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The picture's Comment remakes it: the text is part of what it is.
std::string text_options(const TextRender& text) {
    return "--text " + quoted(text.text) + " --level " + std::to_string(text.level) + (text.lines ? " --lines" : "");
}

// -o naming a folder (one there, or a name ending in "/") takes text.png.
std::string output_of(const RenderBatch& batch) {
    std::error_code error;
    bool folder = batch.output.back() == '/' || fs::is_directory(batch.output, error);
    return folder ? (fs::path(batch.output) / "text.png").string() : batch.output;
}

// A folder of its own for the depth map, gone when this goes.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        std::random_device random;
        for (int attempt = 0; attempt < 8 && path_.empty(); ++attempt) {
            fs::path folder = fs::temp_directory_path(error) / ("dotweave-text-" + std::to_string(random()));
            if (!error && fs::create_directory(folder, error)) path_ = folder.string();
        }
    }
    ~ScratchFolder() {
        std::error_code error;
        if (!path_.empty()) fs::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The engine names its depth map; the user gave none but the text.
std::string as_text(std::string message, const std::string& depth_path) {
    for (std::size_t at; (at = message.find(depth_path)) != std::string::npos;) message.replace(at, depth_path.size(), "--text");
    return message;
}

int fail(const std::string& text, int code) {
    tell(text);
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
    settings.depth_options = text_options(text);
    if (batch.fresh_seeds) settings.seed = std::random_device()() | uint64_t(std::random_device()()) << 32;
    std::string output = output_of(batch);
    if (!settings.pattern.empty()) {
        InputFiles inputs;
        add_input_file(inputs, settings.pattern, settings.pattern);
        if (std::string problem = overwritten_input(inputs, output, output); !problem.empty()) return fail(problem, 2);
    }
    if (output != "-") {
        if (std::string problem = unreplaceable_problem(output, output); !problem.empty()) return fail(problem, 1);
    }
    std::string problem;
    std::optional<GreyPicture> depth =
        depth_map_of_text(text.text, settings.width, settings.height, text.level, text.lines, problem);
    if (!depth) return fail("--text: " + problem + "; nothing written", 1);

    ScratchFolder scratch;
    std::string depth_path = (fs::path(scratch.path()) / "text.png").string();
    if (scratch.path().empty() || !write_grey_png(depth_path, GreyImage{depth->width, depth->height, depth->grey})) {
        return fail("--text: the depth map cannot be written in the temporary folder", 1);
    }
    RenderResult result = render_file(depth_path, output, settings, software);
    if (result.exit_code != 0) {
        std::string why = result.output_failed && output != "-" ? unwritable_problem(output, output) : result.error;
        if (why == output + ": cannot be written") why = result.error;
        return fail(as_text(why, depth_path), result.exit_code);
    }
    if (!result.note.empty()) note(result.note);
    if (output != "-") tell_written(output);
    return 0;
}
