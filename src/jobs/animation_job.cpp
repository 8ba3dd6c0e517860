/*
 * Turns a checked job into a written animation. animation_job_problem comes first and gives the
 * first complaint it finds; run_animation_job then relies on that check, as the text path
 * dereferences the named motion without testing it. One frame source is chosen, from text, a
 * single animated picture or a list of files, and is handed to animate with a private copy of the
 * settings.
 */
#include "jobs/animation_job.h"

#include <random>

#include "animation/media_frames.h"
#include "animation/text_motion.h"
#include "depth_text/text_depth_map.h"
#include "jobs/messages.h"

namespace {

int fail(const std::string& text, int code) {
    report_problem(text);
    return code;
}

// Null with `error` filled when the text cannot be drawn. A width of 0 is replaced in the caller's
// settings too, so the still and the later render share one size.
std::unique_ptr<FrameSource> text_frames(const AnimationJob& job, RenderSettings& settings, std::string& error) {
    if (settings.width == 0) {
        settings.width = text_render_width;
        settings.height = text_render_height;
    }
    std::string problem;
    std::optional<GreyPicture> still =
        depth_map_of_text(job.text.text, settings.width, settings.height, job.text.level, job.text.lines, problem);
    if (!still) return error = "--text: " + problem, nullptr;
    DepthFrame frame{still->width, still->height, std::vector<uint16_t>(still->grey.size())};
    // Spreads 8-bit grey over 16 bits: 255 * 257 = 65535, 128 becomes 32896 and 0 stays 0.
    for (std::size_t i = 0; i < still->grey.size(); ++i) frame.depth[i] = static_cast<uint16_t>(still->grey[i] * 257);
    return moving_frames(std::move(frame), *motion_named(job.motion), job.text_frames);
}

// Drops the folder and the last extension: "maps/a.b.png" gives "a.b". A leading dot is kept, so
// ".png" stays whole, and "maps/" falls back to "frame".
std::string frame_name(const AnimationJob& job) {
    if (job.text_given || job.frames.empty()) return "frame";
    std::string name = job.frames[0];
    if (std::size_t slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (std::size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    return name.empty() ? "frame" : name;
}

}  // namespace

std::string animation_job_problem(const AnimationJob& job) {
    if (job.settings.output.empty()) return "render --animate needs an output (-o FOLDER/, .png, .webp, .mkv or .mp4)";
    if (job.text_given) {
        if (!motion_named(job.motion)) return "--animate with --text takes a motion: scroll, rotate or pulse";
        if (job.text_frames < 2 || job.text_frames > 10000) return "--frames takes 2 to 10000";
    } else if (job.frames.empty()) {
        return "--animate takes depth maps, one animated picture or a video";
    }
    return settings_problem(job.settings.render);
}

int run_animation_job(const AnimationJob& job, const std::string& software) {
    AnimationSettings settings = job.settings;
    // Two draws of 32 bits make the low and high halves of the seed.
    if (job.fresh_seed) settings.render.seed = std::random_device()() | uint64_t(std::random_device()()) << 32;
    settings.frame_name = frame_name(job);
    std::string error;
    std::unique_ptr<FrameSource> frames;
    if (job.text_given) {
        frames = text_frames(job, settings.render, error);
        settings.render.depth_options = text_depth_options(job.text.text, job.text.level, job.text.lines) +
                                        " --animate " + job.motion + " --frames " + std::to_string(job.text_frames);
    } else if (job.frames.size() == 1 && is_animated_picture(job.frames[0])) {
        // Several operands are read as separate files, even if one is an animated picture.
        frames = media_frames(job.frames[0], render_max_side, error);
    } else {
        frames = file_frames(job.frames, render_max_side, error);
    }
    if (!frames) return fail(error + "; nothing written", 1);
    Progress progress(frames->count());
    AnimationResult result = animate(*frames, settings, software, [&](int, int) { progress.step(); });
    if (result.exit_code != 0) return fail(result.error, result.exit_code);
    tell_written(settings.output);
    return 0;
}
