#include "render/render_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "picture/picture_reader.h"
#include "platform/host/replace_file.h"
#include "render/depth_source.h"
#include "render/pattern.h"
#include "render/pipeline.h"
#include "render/row_maker.h"
#include "render/sink.h"
#include "render/texture_source.h"

namespace {

// What one worker holds between rows. Dots are made straight into the file's rows, and
// encoded there, when those are as long.
struct Worker {
    Worker(const RowPlan& plan, const FileRows& file, bool mask)
        : rows(plan),
          dots(encodes_in_place(file) ? 0 : std::size_t(plan.width) * dot_channels(plan.dots)),
          mask(mask ? plan.width : 0) {}
    RowMaker rows;
    std::vector<uint8_t> dots;
    std::vector<uint8_t> mask;
};

// Everything a render needs once the files are open, checked and planned.
struct Job {
    RowPlan plan;
    FileRows file;
    FileRows mask;  // with --mask
    Pattern pattern;
    std::vector<uint8_t> palette;
    std::unique_ptr<DepthSource> source;
    std::unique_ptr<TextureSource> texture;
    std::string note;
    PictureTexts texts;
    int jobs = 1;
};

RenderResult failure(int code, const std::string& text) { return {code, text, false, {}}; }

std::string shortest_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

constexpr std::size_t align_to = 64;
std::size_t aligned(std::size_t bytes) { return (bytes + align_to - 1) / align_to * align_to; }

// Left to itself, a worker for every 512k dots linked at most: a smaller share costs more in
// starting a thread and holding its rows and bands than it saves.
int jobs_for(const RenderSettings& settings, int width, int height) {
    if (settings.jobs > 0) return settings.jobs;
    int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    long long dots = static_cast<long long>(width) * settings.oversample * height;
    return static_cast<int>(std::clamp<long long>(dots >> 19, 1, cores));
}

RenderResult plan_job(const std::string& depth_path, const RenderSettings& s, PictureReader& reader,
                      const std::string& output_path, Job& job) {
    const PictureLayout& layout = reader.layout();
    int width = s.width > 0 ? s.width : layout.width;
    int height = s.height > 0 ? s.height : layout.height;
    Geometry geometry = picture_geometry(s);
    int far = far_separation(geometry);
    if (far >= width) {
        return failure(1, depth_path + ": the picture is " + std::to_string(width) +
                              " dots wide, not wider than the far separation (" + std::to_string(far) + " dots)");
    }
    const double aspect = dot_aspect(s);
    const double far_fine = far_separation(oversampled(geometry, s.oversample));
    Guides guides = plan_guides(s.guides, width, far_fine / s.oversample, s.guide_size, s.guides_below, aspect);
    if (height + guides.strip_rows > render_max_side) {
        return failure(1, depth_path + ": the picture with its guide strip is " + std::to_string(height + guides.strip_rows) +
                              " dots high, more than the " + std::to_string(render_max_side) + " allowed");
    }
    std::string error;
    // Behind a texture a tile is the background's; otherwise the dots' own.
    std::string tile = s.pattern;
    uint8_t flat[3] = {255, 255, 255};
    bool flat_background = !s.texture.empty() && colour_of(s.texture_background, flat);
    if (!s.texture.empty() && !s.texture_background.empty() && !flat_background) tile = s.texture_background;
    if (!tile.empty() && !read_pattern(tile, job.pattern, error)) return failure(1, tile + ": " + error);
    double scale = s.pattern_scale;
    if (!tile.empty()) {
        double span = job.pattern.width * scale * s.oversample;  // the tile's width on the linking's grid
        if (s.pattern_fit) {
            scale = far_fine / (double(job.pattern.width) * s.oversample);
        } else if (double rest = std::fmod(far_fine, span); rest > 1e-6 && span - rest > 1e-6) {
            job.note =
                tile + ": the tile is " + shortest_text(span / s.oversample) +
                " dots wide at its scale, which does not go into the far separation of " +
                shortest_text(far_fine / s.oversample) +
                " dots a whole number of times: the far plane shows seams (--pattern-fit scales the tile to fit)";
        }
    }
    if (!s.colours.empty()) {
        job.palette = s.palette;
        if (job.palette.empty() && !read_palette(s.colours, job.palette, error))
            return failure(1, s.colours + ": " + error);
    }
    RowPlan& plan = job.plan;
    plan.width = width;
    plan.factor = s.oversample;
    plan.link = link_geometry(oversampled(geometry, s.oversample));
    plan.classic = s.classic;
    plan.cross = s.cross;
    plan.wrap = s.tileable;
    Dots& dots = plan.dots;
    dots = dots_of(s);
    dots.palette = job.palette.empty() ? nullptr : &job.palette;
    dots.pattern = tile.empty() ? nullptr : &job.pattern;
    dots.pattern_scale = scale;
    dots.pattern_scale_down = scale * aspect;
    dots.texture = !s.texture.empty();
    dots.flat = flat_background;
    std::copy(flat, flat + 3, dots.flat_colour);
    plan.guides = guides;
    bool two_level =
        tile.empty() && s.dots == DotKind::bw && s.oversample == 1 && s.colours.empty() && s.texture.empty();
    job.file = file_rows(format_for_name(output_path), width, height + guides.strip_rows, dot_channels(plan.dots),
                         two_level);
    if (!s.mask.empty()) job.mask = file_rows(format_for_name(s.mask), width, height + guides.strip_rows, 1, true);
    job.source = depth_source(reader, width, height);
    if (!s.texture.empty()) {
        job.texture = std::make_unique<TextureSource>();
        if (!job.texture->open(s.texture, reader.layout().width, reader.layout().height, width, height, error)) {
            return failure(1, s.texture + ": " + error);
        }
    }
    job.jobs = jobs_for(s, width, height + guides.strip_rows);
    return {};
}

// Bands of output rows; the strip of guides, if any, comes first (or last) and needs no
// depth. A band's input is its depth, then its texture; its output the file's rows, then
// the mask's.
bool run_job(Job& job, Sink& sink, Sink* mask_sink, std::string& read_error, std::string& write_error) {
    const Guides& guides = job.plan.guides;
    const int strip = guides.strip_rows;
    const int above = guides.below ? 0 : strip;
    const int picture_rows = job.file.height - strip;
    const int channels = dot_channels(job.plan.dots);
    BandPlan plan;
    plan.rows = job.file.height;
    // With several jobs the bands in flight are most of the memory: small bands, depth,
    // texture and picture rows together, are nearly as quick as larger ones and hold far
    // less. A small picture has smaller bands still, so that every worker gets several. One
    // job takes no turns and its bands count picture rows alone.
    const std::size_t row_bytes = job.file.row_bytes();
    const std::size_t mask_row_bytes = mask_sink ? job.mask.row_bytes() : 0;
    const std::size_t texture_row = job.texture ? job.texture->band_bytes(1) : 0;
    int rows = job.jobs == 1 ? band_rows_for(row_bytes, 32 * 1024)
                             : band_rows_for(row_bytes + job.source->band_bytes(1) + texture_row, 40 * 1024);
    plan.band_rows = std::min(rows, std::max(1, plan.rows / (4 * job.jobs)));
    const std::size_t depth_bytes = aligned(job.source->band_bytes(plan.band_rows));
    plan.input_bytes = depth_bytes + texture_row * plan.band_rows;
    const std::size_t picture_bytes = aligned(row_bytes * plan.band_rows);
    plan.output_bytes = picture_bytes + mask_row_bytes * plan.band_rows;
    plan.jobs = std::clamp((plan.rows + plan.band_rows - 1) / plan.band_rows, 1, job.jobs);
    std::vector<std::unique_ptr<Worker>> workers;
    for (int w = 0; w < plan.jobs; ++w) workers.push_back(std::make_unique<Worker>(job.plan, job.file, mask_sink));

    // The picture rows a band of output rows [first, first + count) holds.
    auto picture_span = [&](int first, int count) {
        int from = std::clamp(first - above, 0, picture_rows), to = std::clamp(first + count - above, 0, picture_rows);
        return std::pair<int, int>(from, to);
    };
    BandWork work;
    work.read = [&](int first, int count, uint8_t* input, std::string& error) {
        auto [from, to] = picture_span(first, count);
        if (to == from) return true;
        if (!job.source->read_band(from, to - from, input, error)) return false;
        return !job.texture || job.texture->read_band(from, to - from, input + depth_bytes, error);
    };
    work.make = [&](int w, int first, int count, const uint8_t* input, uint8_t* output) {
        Worker& worker = *workers[w];
        const int from = picture_span(first, count).first;
        for (int i = 0; i < count; ++i) {
            int row = first + i, picture_row = row - above;
            uint8_t* file_row = output + row_bytes * i;
            uint8_t* dots = worker.dots.empty() ? file_row : worker.dots.data();
            uint8_t* mask = worker.mask.empty() ? nullptr : worker.mask.data();
            if (picture_row < 0 || picture_row >= picture_rows) {
                strip_row(guides, picture_row < 0 ? row : picture_row - picture_rows, channels, dots);
                if (mask) std::fill(worker.mask.begin(), worker.mask.end(), 255);
            } else {
                int index = picture_row - from;
                job.source->depth_row(input, index, worker.rows.depth_row());
                const uint8_t* texture = job.texture ? input + depth_bytes + texture_row * index : nullptr;
                worker.rows.make(picture_row, dots, texture, mask);
            }
            encode_row(job.file, dots, file_row);
            if (mask) encode_row(job.mask, mask, output + picture_bytes + mask_row_bytes * i);
        }
    };
    bool write_failed = false;
    work.write = [&](const uint8_t* output, int count, std::string& error) {
        write_failed =
            !sink.write(output, count, error) || (mask_sink && !mask_sink->write(output + picture_bytes, count, error));
        return !write_failed;
    };
    std::string error;
    if (!sink.begin(write_error) || (mask_sink && !mask_sink->begin(write_error))) return false;
    if (!run_bands(plan, work, error)) {
        (write_failed ? write_error : read_error) = error;
        return false;
    }
    return sink.finish(write_error) && (!mask_sink || mask_sink->finish(write_error));
}

}  // namespace

RenderResult render_file(const std::string& depth_path, const std::string& output_path, const RenderSettings& settings,
                         const std::string& software) {
    if (std::string problem = settings_problem(settings); !problem.empty()) return failure(2, problem);
    PictureReader reader;
    std::string error;
    if (!reader.open(depth_path, render_max_side, error)) return failure(1, depth_path + ": " + error);
    Job job;
    if (RenderResult planned = plan_job(depth_path, settings, reader, output_path, job); planned.exit_code != 0) {
        return planned;
    }
    job.texts = {software, picture_options(settings)};
    std::string read_error, write_error;
    const bool noise = !job.plan.dots.pattern && !job.plan.dots.texture;
    auto write = [&](std::FILE* stream, std::FILE* mask_stream) {
        std::unique_ptr<Sink> sink = make_sink(job.file, stream, job.texts, noise);
        std::unique_ptr<Sink> mask = mask_stream ? make_sink(job.mask, mask_stream, job.texts, false) : nullptr;
        return run_job(job, *sink, mask.get(), read_error, write_error);
    };
    auto write_picture = [&](std::FILE* mask_stream) {
        if (output_path == "-") return write(stdout, mask_stream) && std::fflush(stdout) == 0 && !std::ferror(stdout);
        return replace_file(output_path, [&](std::FILE* stream) { return write(stream, mask_stream); });
    };
    bool done = settings.mask.empty() ? write_picture(nullptr) : replace_file(settings.mask, write_picture);
    if (done) {
        RenderResult made;
        made.note = job.note;
        return made;
    }
    if (!read_error.empty()) return failure(1, depth_path + ": " + read_error);
    if (write_error.empty()) write_error = "cannot be written";
    RenderResult result = failure(1, (output_path == "-" ? std::string("standard output") : output_path) + ": " + write_error);
    result.output_failed = true;
    return result;
}
