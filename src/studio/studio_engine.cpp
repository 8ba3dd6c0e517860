// What the studio's worker calls: the render engine, text as depth and the reveal engine, on
// files in the module's memory file system. Options come as lines of `name=value`, named as
// render's options are, so that the picture's Comment is the command line that makes it again.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "depth_text/text_depth_map.h"
#include "render/render_file.h"
#include "reveal/reveal.h"
#include "reveal/reveal_summary.h"
#include "reveal/view_picture.h"
#include "studio/studio_options.h"

namespace {

std::string error_text;
std::string comment_text;
std::string reveal_text;
std::vector<uint8_t> reveal_depth_dots;
std::vector<uint8_t> reveal_view_dots;
int reveal_width = 0, reveal_height = 0;

const char* const software = "dotweave-convert " DOTWEAVE_VERSION;

// The text's depth map as a PGM, the way the command line hands its own to the engine.
bool write_text_depth(const StudioOptions& o, const std::string& path, std::string& problem) {
    std::optional<GreyPicture> depth = depth_map_of_text(o.text, o.settings.width, o.settings.height, o.level, o.lines,
                                                         problem);
    if (!depth) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return problem = "the depth map cannot be written", false;
    std::string header = "P5\n" + std::to_string(depth->width) + " " + std::to_string(depth->height) + "\n255\n";
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
              std::fwrite(depth->grey.data(), 1, depth->grey.size(), file) == depth->grey.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

extern "C" {

// 0 made, else render's exit code with studio_error() saying why.
EMSCRIPTEN_KEEPALIVE int studio_render(const char* options, const char* output) {
    error_text.clear();
    comment_text.clear();
    StudioOptions o;
    if (std::string problem = read_studio_options(options, o); !problem.empty()) {
        error_text = problem;
        return 2;
    }
    std::string depth = o.depth;
    if (!o.text.empty()) {
        depth = "/tmp/text-depth.pgm";
        std::string problem;
        if (!write_text_depth(o, depth, problem)) {
            error_text = "--text: " + problem;
            return 1;
        }
        o.settings.depth_options = text_depth_options(o.text, o.level, o.lines);
    }
    RenderResult result = render_file(depth, output, o.settings, software);
    error_text = result.error;
    if (result.exit_code == 0) comment_text = picture_options(o.settings);
    return result.exit_code;
}

EMSCRIPTEN_KEEPALIVE const char* studio_error() { return error_text.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* studio_comment() { return comment_text.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* studio_software() { return software; }

// A stereogram as width x height RGB dots (transparency already composited onto black): its
// depth map (grey) and the picture for the eyes (RGB), and what was found, as reveal says it.
EMSCRIPTEN_KEEPALIVE int studio_reveal(const uint8_t* rgb, int width, int height, int jobs) {
    std::vector<uint32_t> dots(std::size_t(width) * height);
    for (std::size_t i = 0; i < dots.size(); ++i) {
        dots[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    }
    StereoPicture picture = stereo_picture_from_rgb(width, height, dots);
    RevealSettings settings;
    settings.jobs = jobs;
    Revealed revealed = reveal_depth(picture, settings);
    reveal_width = width;
    reveal_height = height;
    reveal_depth_dots = std::move(revealed.depth.grey);
    reveal_view_dots.clear();
    reveal_text = reveal_summary(revealed);
    if (!revealed.plan.found) return 1;
    StereoPicture view = view_picture(picture, int(std::lround(revealed.plan.range.far)), revealed.plan.linking);
    reveal_view_dots.resize(std::size_t(view.width) * view.height * 3);
    for (std::size_t i = 0; i < std::size_t(view.width) * view.height; ++i) {
        reveal_view_dots[3 * i] = view.red[i];
        reveal_view_dots[3 * i + 1] = view.green[i];
        reveal_view_dots[3 * i + 2] = view.blue[i];
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE const uint8_t* studio_reveal_depth() { return reveal_depth_dots.data(); }
EMSCRIPTEN_KEEPALIVE const uint8_t* studio_reveal_view() { return reveal_view_dots.empty() ? nullptr : reveal_view_dots.data(); }
EMSCRIPTEN_KEEPALIVE const char* studio_reveal_text() { return reveal_text.c_str(); }

}  // extern "C"
