/*
 * Turns a run of depth frames into a folder of pictures, an animation or a video. Settings are
 * checked and one plan is made for the whole run; then each frame is read, split into bands among
 * the workers, gathered into one buffer and handed to the writer. The workers live as long as the
 * run and share the colour store, which lets a frame take over colours from the one before, so
 * frames must be made strictly in order.
 */
#include "animation/animate.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "animation/coherent_dots.h"
#include "animation/frame_writers.h"
#include "platform/host/processors.h"
#include "platform/host/replace_file.h"
#include "render/pipeline.h"
#include "render/render_plan.h"
#include "render/row_maker.h"
#include "render/texture_source.h"

namespace {

struct Plan {
    RenderPlan render;
    // Refers to the render member of the same object. A copied Plan would still refer to the
    // original's rows, so the plan is passed by reference.
    const RowPlan& row = render.rows;
    FrameLayout layout;            // the file's: the picture and its guide strip
    std::vector<uint8_t> texture;  // with --texture: its rows at the picture's size, RGBA
    int jobs = 1;
};

AnimationResult failure(int code, const std::string& text) { return {code, text, 0}; }

// Fills the plan from the settings and the frame source; a result with exit code 0 means it is
// ready.
AnimationResult plan_animation(const AnimationSettings& a, FrameSource& frames, Plan& plan) {
    const RenderSettings& s = a.render;
    // Each side falls back by itself: a width of 800 with no height, on 640 by 480 frames, gives
    // 800 by 480.
    int width = s.width > 0 ? s.width : frames.width();
    int height = s.height > 0 ? s.height : frames.height();
    if (std::string problem = plan_render(s, width, height, plan.render); !problem.empty()) return failure(1, problem);
    // The texture lies on every frame alike: read once, at the frames' size.
    if (!s.texture.empty()) {
        TextureSource texture;
        std::string error;
        if (!texture.open(s.texture, frames.width(), frames.height(), width, height, error)) {
            return failure(1, s.texture + ": " + error);
        }
        plan.texture.resize(texture.band_bytes(height));
        if (!texture.read_band(0, height, plan.texture.data(), error)) return failure(1, s.texture + ": " + error);
    }
    FrameLayout& layout = plan.layout;
    layout.width = width;
    // The file is taller than the picture when there is a guide strip: 480 rows and a strip of 20
    // make 500. plan.render.height counts the picture's rows alone.
    layout.height = height + plan.row.guides.strip_rows;
    layout.channels = dot_channels(plan.row.dots);
    layout.two_level = plan.render.two_level;
    layout.frames = frames.count();
    layout.fps = a.fps > 0 ? a.fps : frames.fps() > 0 ? frames.fps() : default_fps;
    plan.jobs = s.jobs > 0 ? s.jobs : usable_processors();
    return {};
}

// One per thread, because a RowMaker holds the depth row being worked on.
struct Worker {
    explicit Worker(const RowPlan& plan) : rows(plan) {}
    RowMaker rows;
};

// One frame's dots, every row of it, made by the workers in bands.
bool make_frame(const Plan& plan, const DepthFrame& depth, std::vector<std::unique_ptr<Worker>>& workers,
                std::vector<uint8_t>& dots, std::string& error) {
    const Guides& guides = plan.row.guides;
    // Rows of the file that come before the picture's first row.
    const int above = guides.below ? 0 : guides.strip_rows;
    const int picture_rows = plan.render.height;
    const int channels = plan.layout.channels;
    const std::size_t texture_row = plan.texture.size() / std::max(picture_rows, 1);
    const std::size_t row_bytes = std::size_t(plan.layout.width) * channels;
    BandPlan bands;
    bands.rows = plan.layout.height;
    // About four bands for each worker, within 1 to 16 rows: 500 rows and 8 workers give 500 / 32
    // = 15, while 20 rows give 0, raised to 1.
    bands.band_rows = std::clamp(bands.rows / (4 * int(workers.size())), 1, 16);
    bands.input_bytes = 1;
    bands.output_bytes = row_bytes * bands.band_rows;
    bands.jobs = static_cast<int>(workers.size());
    BandWork work;
    // The depth frame is already in memory, so there is nothing to read and the input size is a
    // token byte.
    work.read = [](int, int, uint8_t*, std::string&) { return true; };
    work.make = [&](int w, int first, int count, const uint8_t*, uint8_t* output) {
        Worker& worker = *workers[w];
        for (int i = 0; i < count; ++i) {
            int row = first + i, picture_row = row - above;
            uint8_t* out = output + row_bytes * i;
            // Outside the picture lies the strip, numbered from its own top. With 20 strip rows
            // above, file row 5 is strip row 5 and file row 20 is picture row 0; with the strip
            // below 480 rows, file row 485 is strip row 5.
            if (picture_row < 0 || picture_row >= picture_rows) {
                strip_row(guides, picture_row < 0 ? row : picture_row - picture_rows, channels, out);
                continue;
            }
            const uint16_t* in = depth.depth.data() + std::size_t(picture_row) * depth.width;
            std::copy(in, in + depth.width, worker.rows.depth_row());
            const uint8_t* texture = plan.texture.empty() ? nullptr : plan.texture.data() + texture_row * picture_row;
            worker.rows.make(picture_row, out, texture);
        }
    };
    int next_row = 0;
    // The callback is not told where its band starts, so it relies on getting the bands one at a
    // time, from the top down.
    work.write = [&](const uint8_t* output, int count, std::string&) {
        std::copy(output, output + row_bytes * count, dots.begin() + row_bytes * next_row);
        next_row += count;
        return true;
    };
    return run_bands(bands, work, error);
}

}  // namespace

// Refused settings return before the output is touched. Once writing starts, failures come back as
// code 1.
AnimationResult animate(FrameSource& frames, const AnimationSettings& settings, const std::string& software,
                        const std::function<void(int, int)>& progress) {
    if (std::string problem = settings_problem(settings.render); !problem.empty()) return failure(2, problem);
    std::string error;
    std::optional<AnimationFormat> format = animation_format(settings.output, error);
    if (!format) return failure(2, error);
    if ((*format == AnimationFormat::matroska || *format == AnimationFormat::mp4) && !have_video()) {
        return failure(2, settings.output +
                              ": this dotweave-convert was built without ffmpeg's libraries: it writes "
                              "no video");
    }
    if (!settings.render.mask.empty()) return failure(2, "--mask is for one picture, not --animate");
    Plan plan;
    if (AnimationResult planned = plan_animation(settings, frames, plan); planned.exit_code != 0) return planned;
    // One bit a dot in a folder's still frames; an animation keeps eight, which more of the
    // decoders that play animations take (ffmpeg's refuses one-bit frames).
    if (*format != AnimationFormat::folder) plan.layout.two_level = false;
    plan.layout.texts = {{"Software", software}, {"Comment", picture_options(settings.render)}};

    std::vector<std::unique_ptr<Worker>> workers;
    const int count = plan.layout.frames;
    // More workers than rows would have nothing to do.
    const int jobs = std::clamp(plan.jobs, 1, std::max(1, plan.layout.height));
    // The store covers the picture's rows without the strip, at the row plan's width times its
    // factor: 800 by 2 is 1600 dots a row. The keepers use this width, not the one passed to them.
    FrameColours colours(plan.render.height, plan.row.width * plan.row.factor, plan.layout.channels, jobs);
    for (int w = 0; w < jobs; ++w) {
        workers.push_back(std::make_unique<Worker>(plan.row));
        workers.back()->rows.set_keeper(colours.for_worker(w));
    }
    std::vector<uint8_t> dots(std::size_t(plan.layout.width) * plan.layout.channels * plan.layout.height);
    DepthFrame depth;
    bool read_failed = false;
    // Shared by both kinds of output. It stops at the first failure, leaving the reason in error.
    auto run = [&](FrameWriter& writer) {
        for (int f = 0; f < count; ++f) {
            // The flag marks a fault of the input, so that the message below does not blame the
            // output file.
            if (!frames.next(plan.layout.width, plan.render.height, depth, error)) return read_failed = true, false;
            if (!make_frame(plan, depth, workers, dots, error) || !writer.add(dots.data(), error)) return false;
            // Only now are all rows of this frame stored; swapping earlier would mix two frames in
            // the vote.
            colours.next_frame();
            if (progress) progress(f + 1, count);
        }
        return writer.finish(error);
    };
    bool done;
    if (*format == AnimationFormat::folder) {
        std::error_code made;
        std::filesystem::create_directories(settings.output, made);
        if (made) return failure(1, settings.output + ": " + made.message());
        std::unique_ptr<FrameWriter> writer = folder_writer(settings.output, settings.frame_name, plan.layout);
        done = run(*writer);
    } else {
        auto write = [&](std::FILE* stream) {
            std::unique_ptr<FrameWriter> writer = stream_writer(*format, plan.layout, stream, error);
            return writer && run(*writer);
        };
        done = settings.output == "-" ? write(stdout) : replace_file(settings.output, write);
    }
    if (done) return {0, "", count};
    // Writing can fail without leaving a reason; the result still needs one.
    if (error.empty()) error = "cannot be written";
    if (read_failed || *format == AnimationFormat::folder) return failure(1, error);
    return failure(1, settings.output + ": " + error);
}
