// What the studio's worker calls: the render engine, text as depth and the reveal engine, on
// files in the module's memory file system. Options come as lines of `name=value`, named as
// render's options are, so that the picture's Comment is the command line that makes it again.
#include <emscripten/emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "depth_text/text_depth_map.h"
#include "render/depth_source.h"
#include "render/render_file.h"
#include "reveal/reveal.h"
#include "reveal/reveal_summary.h"
#include "studio/studio_options.h"

namespace {

std::string error_text;
std::string comment_text;
std::vector<uint8_t> picture_file;
// The depth map as the last render had it, at the picture's size: while only the options that
// do not change it move, the next render reads it as it is, unscaled.
std::string cached_depth_key;
const char* const cached_depth = "/tmp/depth-at-size.pam";
std::string reveal_text;
std::vector<uint8_t> reveal_depth_dots;
std::vector<uint8_t> reveal_view_dots;
int reveal_width = 0, reveal_height = 0;

const char* const software = "dotweave-convert " DOTWEAVE_VERSION;

// The text's depth map as a PGM, the way the command line hands its own to the engine.
bool write_text_depth(const StudioOptions& o, const std::string& path, std::string& problem) {
    std::optional<GreyPicture> depth =
        depth_map_of_text(o.text, o.settings.width, o.settings.height, o.level, o.lines, problem);
    if (!depth) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return problem = "the depth map cannot be written", false;
    std::string header = "P5\n" + std::to_string(depth->width) + " " + std::to_string(depth->height) + "\n255\n";
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
              std::fwrite(depth->grey.data(), 1, depth->grey.size(), file) == depth->grey.size();
    return std::fclose(file) == 0 && ok;
}

bool write_pam16(const std::string& path, int width, int height, const std::vector<uint16_t>& depth) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::string header = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
                         "\nDEPTH 1\nMAXVAL 65535\nTUPLTYPE GRAYSCALE\nENDHDR\n";
    std::vector<uint8_t> bytes(depth.size() * 2);
    for (std::size_t i = 0; i < depth.size(); ++i) {
        bytes[2 * i] = uint8_t(depth[i] >> 8);
        bytes[2 * i + 1] = uint8_t(depth[i]);
    }
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
              std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// The depth map scaled to the picture's size as the engine scales it, kept for the renders
// after this one; `path` unchanged when it is at that size already or cannot be read.
std::string depth_at_size(const std::string& path, int width, int height, const std::string& key) {
    if (key == cached_depth_key) return cached_depth;
    PictureReader reader;
    std::string error;
    if (!reader.open(path, render_max_side, error)) return path;
    if (width == 0 || (reader.layout().width == width && reader.layout().height == height)) return path;
    std::unique_ptr<DepthSource> source = depth_source(reader, width, height);
    std::vector<uint8_t> band(source->band_bytes(1));
    std::vector<uint16_t> depth(std::size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        if (!source->read_band(y, 1, band.data(), error)) return path;
        source->depth_row(band.data(), 0, &depth[std::size_t(y) * width]);
    }
    if (!write_pam16(cached_depth, width, height, depth)) return path;
    cached_depth_key = key;
    return cached_depth;
}

}  // namespace

extern "C" {

// The folders the page's files go into; the tile by its own name, in the working folder.
EMSCRIPTEN_KEEPALIVE void studio_start() {
    for (const char* folder : {"/tmp", "/depth", "/files"}) mkdir(folder, 0755);
    chdir("/files");
}

// A file from the page, through the module's own C library, so that any thread may read it.
EMSCRIPTEN_KEEPALIVE int studio_write_file(const char* path, const uint8_t* bytes, int size) {
    cached_depth_key.clear();
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return 1;
    bool ok = std::fwrite(bytes, 1, std::size_t(size), file) == std::size_t(size);
    return std::fclose(file) == 0 && ok ? 0 : 1;
}

// 0 made (the picture as a PAM file at studio_picture()), else render's exit code with
// studio_error() saying why.
EMSCRIPTEN_KEEPALIVE int studio_render(const char* options) {
    error_text.clear();
    comment_text.clear();
    StudioOptions o;
    if (std::string problem = read_studio_options(options, o); !problem.empty()) {
        error_text = problem;
        return 2;
    }
    std::string depth = o.depth;
    const int width = o.settings.width, height = o.settings.height;
    if (!o.text.empty()) {
        o.settings.depth_options = text_depth_options(o.text, o.level, o.lines);
        std::string key = o.settings.depth_options + " " + std::to_string(width) + "x" + std::to_string(height);
        depth = cached_depth;
        std::string problem;
        if (key != cached_depth_key) {
            cached_depth_key.clear();
            if (!write_text_depth(o, depth, problem)) {
                error_text = "--text: " + problem;
                return 1;
            }
            cached_depth_key = key;
        }
    } else if (o.settings.texture.empty()) {
        // A texture is of the depth map's own size, so the map goes to the engine unscaled.
        depth = depth_at_size(depth, width, height, depth + " " + std::to_string(width) + "x" + std::to_string(height));
    }
    // Into memory: the page takes the picture from there.
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&bytes, &size);
    RenderResult result = render_stream(depth, stream, FileFormat::pam, o.settings, software);
    std::fclose(stream);
    picture_file.assign(bytes, bytes + size);
    std::free(bytes);
    error_text = result.error;
    if (result.exit_code == 0) comment_text = picture_options(o.settings);
    return result.exit_code;
}

EMSCRIPTEN_KEEPALIVE const uint8_t* studio_picture() { return picture_file.data(); }
EMSCRIPTEN_KEEPALIVE int studio_picture_bytes() { return int(picture_file.size()); }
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
    RevealPlan plan;
    StereoPicture view = reveal_view(picture, settings, plan);
    reveal_view_dots.resize(std::size_t(view.width) * view.height * 3);
    for (std::size_t i = 0; i < std::size_t(view.width) * view.height; ++i) {
        reveal_view_dots[3 * i] = reveal_view_dots[3 * i + 1] = reveal_view_dots[3 * i + 2] = view.red[i];
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE const uint8_t* studio_reveal_depth() { return reveal_depth_dots.data(); }
EMSCRIPTEN_KEEPALIVE const uint8_t* studio_reveal_view() {
    return reveal_view_dots.empty() ? nullptr : reveal_view_dots.data();
}
EMSCRIPTEN_KEEPALIVE const char* studio_reveal_text() { return reveal_text.c_str(); }

}  // extern "C"
