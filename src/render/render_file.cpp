#include "render/render_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "platform/host/replace_file.h"
#include "picture/picture_reader.h"
#include "render/depth_source.h"
#include "render/pattern.h"
#include "render/pipeline.h"
#include "render/row_maker.h"
#include "render/sink.h"

namespace {

// What one worker holds between rows. Dots are made straight into the file's rows, and
// encoded there, when those are as long.
struct Worker {
    Worker(const RowPlan& plan, const FileRows& file)
        : rows(plan), dots(encodes_in_place(file) ? 0 : std::size_t(plan.width) * dot_channels(plan.dots)) {}
    RowMaker rows;
    std::vector<uint8_t> dots;
};

// Everything a render needs once the files are open, checked and planned.
struct Job {
    RowPlan plan;
    FileRows file;
    Pattern pattern;
    std::unique_ptr<DepthSource> source;
    PictureTexts texts;
    int jobs = 1;
};

RenderResult failure(int code, const std::string& text) { return {code, text}; }

// Left to itself, a worker for every 512k dots linked at most: a smaller share costs more in
// starting a thread and holding its rows and bands than it saves (640x400 is made fastest
// and leanest by one).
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
    Guides guides = plan_guides(s.guides, width, far_separation(oversampled(geometry, s.oversample)) / double(s.oversample));
    if (height + guides.strip_rows > render_max_side) {
        return failure(1, depth_path + ": the picture with its guide strip is " + std::to_string(height + guides.strip_rows) +
                              " dots high, more than the " + std::to_string(render_max_side) + " allowed");
    }
    std::string error;
    if (!s.pattern.empty() && !read_pattern(s.pattern, job.pattern, error)) {
        return failure(1, s.pattern + ": " + error);
    }
    RowPlan& plan = job.plan;
    plan.width = width;
    plan.factor = s.oversample;
    plan.link = link_geometry(oversampled(geometry, s.oversample));
    plan.classic = s.classic;
    plan.cross = s.cross;
    plan.dots = {s.dots, black_below(s.density), s.seed, s.pattern.empty() ? nullptr : &job.pattern, s.pattern_scale};
    plan.guides = guides;
    bool two_level = s.pattern.empty() && s.dots == DotKind::bw && s.oversample == 1;
    job.file = file_rows(format_for_name(output_path), width, height + guides.strip_rows, dot_channels(plan.dots),
                         two_level);
    job.source = depth_source(reader, width, height);
    job.jobs = jobs_for(s, width, height + guides.strip_rows);
    return {};
}

// Bands of output rows; the strip of guides, if any, comes first and needs no depth.
bool run_job(Job& job, Sink& sink, std::string& read_error, std::string& write_error) {
    const int strip = job.plan.guides.strip_rows;
    const int channels = dot_channels(job.plan.dots);
    BandPlan plan;
    plan.rows = job.file.height;
    // With several jobs the bands in flight are most of the memory: bands of about 40 kB,
    // depth and picture rows together, are nearly as quick as larger ones and hold far less.
    // A small picture has smaller bands, so that every worker still gets several. One job
    // takes no turns and has bands of 32 kB of picture rows.
    const std::size_t row_bytes = job.file.row_bytes();
    int rows = job.jobs == 1 ? band_rows_for(row_bytes, 32 * 1024)
                             : band_rows_for(row_bytes + job.source->band_bytes(1), 40 * 1024);
    plan.band_rows = std::min(rows, std::max(1, plan.rows / (4 * job.jobs)));
    plan.input_bytes = job.source->band_bytes(plan.band_rows);
    plan.output_bytes = row_bytes * plan.band_rows;
    plan.jobs = std::clamp((plan.rows + plan.band_rows - 1) / plan.band_rows, 1, job.jobs);
    std::vector<std::unique_ptr<Worker>> workers;
    for (int w = 0; w < plan.jobs; ++w) workers.push_back(std::make_unique<Worker>(job.plan, job.file));

    auto picture_first = [strip](int first) { return std::max(first - strip, 0); };
    BandWork work;
    work.read = [&](int first, int count, uint8_t* input, std::string& error) {
        int from = picture_first(first), to = std::max(first + count - strip, 0);
        return to == from || job.source->read_band(from, to - from, input, error);
    };
    work.make = [&](int w, int first, int count, const uint8_t* input, uint8_t* output) {
        Worker& worker = *workers[w];
        for (int i = 0; i < count; ++i) {
            int row = first + i;
            uint8_t* file_row = output + job.file.row_bytes() * i;
            uint8_t* dots = worker.dots.empty() ? file_row : worker.dots.data();
            if (row < strip) {
                strip_row(job.plan.guides, row, channels, dots);
            } else {
                job.source->depth_row(input, row - strip - picture_first(first), worker.rows.depth_row());
                worker.rows.make(row - strip, dots);
            }
            encode_row(job.file, dots, file_row);
        }
    };
    bool write_failed = false;
    work.write = [&](const uint8_t* output, int count, std::string& error) {
        write_failed = !sink.write(output, count, error);
        return !write_failed;
    };
    std::string error;
    if (!sink.begin(write_error)) return false;
    if (!run_bands(plan, work, error)) {
        (write_failed ? write_error : read_error) = error;
        return false;
    }
    return sink.finish(write_error);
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
    auto write = [&](std::FILE* stream) {
        std::unique_ptr<Sink> sink = make_sink(job.file, stream, job.texts, !job.plan.dots.pattern);
        return run_job(job, *sink, read_error, write_error);
    };
    bool done = output_path == "-" ? write(stdout) && std::fflush(stdout) == 0 && !std::ferror(stdout)
                                   : replace_file(output_path, write);
    if (done) return {};
    if (!read_error.empty()) return failure(1, depth_path + ": " + read_error);
    if (write_error.empty()) write_error = "cannot be written";
    RenderResult result = failure(1, (output_path == "-" ? std::string("standard output") : output_path) + ": " + write_error);
    result.output_failed = true;
    return result;
}
