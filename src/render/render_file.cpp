/*
 * Renders a depth map, or depth rows made on demand, into a picture file, standard output or a
 * caller's stream, with an optional mask file. The entry points check the settings, have plan_job
 * fill a Job with sizes, formats, sources and worker count, and end in run_job, which drives
 * run_bands with read, make and write callbacks. Those callbacks agree on fixed offsets inside
 * each band's buffers. Read and write errors are kept in separate strings all the way up, since
 * they decide which file the message names.
 */
#include "render/render_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "picture/picture_reader.h"
#include "platform/host/replace_file.h"
#include "render/depth_source.h"
#include "render/pattern.h"
#include "render/pipeline.h"
#include "render/render_plan.h"
#include "render/row_maker.h"
#include "render/sink.h"
#include "render/texture_source.h"

namespace {

// What one worker holds between rows. Dots are made straight into the file's rows, and
// encoded there, when those are as long. A file that compresses its bands has them made
// first into the worker's own band of rows, the picture's and the mask's.
struct Worker {
    // A size of 0 is a signal as well as a saving: run_job tests each vector with empty() to
    // choose between the worker's own memory and the band's output buffer, and an empty `mask`
    // means that no mask is made.
    Worker(const RowPlan& plan, const FileRows& file, bool mask, std::size_t band_bytes, std::size_t mask_band_bytes)
        : rows(plan),
          dots(encodes_in_place(file) ? 0 : std::size_t(plan.width) * dot_channels(plan.dots)),
          mask(mask ? plan.width : 0),
          band(band_bytes),
          mask_band(mask_band_bytes) {}
    RowMaker rows;
    std::vector<uint8_t> dots;
    std::vector<uint8_t> mask;
    std::vector<uint8_t> band;
    std::vector<uint8_t> mask_band;
};

// Everything a render needs once the files are open, checked and planned.
struct Job {
    RenderPlan planned;
    // Refers into this same object, so a Job is filled in place and handed on by reference.
    const RowPlan& plan = planned.rows;
    FileRows file;
    FileRows mask;  // with --mask
    std::unique_ptr<DepthSource> source;
    std::unique_ptr<TextureSource> texture;
    PictureTexts texts;
    int jobs = 1;
};

RenderResult failure(int code, const std::string& text) { return {code, text, false, {}}; }

constexpr std::size_t align_to = 64;
// Rounds up to a multiple of 64: 65 gives (65 + 63) / 64 * 64 = 128, while 64 and 0 stay as they
// are.
std::size_t aligned(std::size_t bytes) { return (bytes + align_to - 1) / align_to * align_to; }

// Rows the caller makes on demand: a band holds only where it starts.
class MadeRows final : public DepthSource {
public:
    // Keeps a reference, so the caller's function has to outlive the render.
    explicit MadeRows(const DepthRowMaker& rows) : rows_(rows) {}
    std::size_t band_bytes(int) const override { return sizeof(int); }
    bool read_band(int first, int, uint8_t* band, std::string&) override {
        std::memcpy(band, &first, sizeof first);
        return true;
    }
    // Runs on the workers, so the caller's function can be entered by several threads at once.
    // `index` counts from the band's first picture row, which read_band stored.
    void depth_row(const uint8_t* band, int index, uint16_t* depth) const override {
        int first;
        std::memcpy(&first, band, sizeof first);
        rows_(first + index, depth);
    }

private:
    const DepthRowMaker& rows_;
};

// `make_source` gives the depth map's rows at the picture's size, once the size is known.
RenderResult plan_job(const std::string& depth_path, const RenderSettings& s, int map_width, int map_height,
                      const std::function<std::unique_ptr<DepthSource>(int, int)>& make_source, FileFormat format,
                      Job& job) {
    // A width or height of 0 takes the map's own, each on its own: a width of 800 with no height
    // keeps the map's height.
    int width = s.width > 0 ? s.width : map_width;
    int height = s.height > 0 ? s.height : map_height;
    if (std::string problem = plan_render(s, width, height, job.planned); !problem.empty()) {
        // A problem of the picture's own names the depth map; one of a tile or colours, its file.
        bool own = problem.rfind("the picture", 0) == 0;
        // The choice rests on the message's wording: plan_render's problems with the size begin
        // with "the picture" and name no file, so a change of that opening there would lose the
        // depth map's name here.
        return failure(1, own ? depth_path + ": " + problem : problem);
    }
    const RowPlan& plan = job.planned.rows;
    // The files hold the guide strip as well as the picture, while the depth source and the
    // texture get the picture's height alone.
    const int rows = height + plan.guides.strip_rows;
    job.file = file_rows(format, width, rows, dot_channels(plan.dots), job.planned.two_level);
    // The mask is one channel and two-level whatever the picture is, and falls back to PNG when
    // its name gives no format.
    if (!s.mask.empty()) job.mask = file_rows(format_for_name(s.mask).value_or(FileFormat::png), width, rows, 1, true);
    job.source = make_source(width, height);
    std::string error;
    if (!s.texture.empty()) {
        job.texture = std::make_unique<TextureSource>();
        if (!job.texture->open(s.texture, map_width, map_height, width, height, error)) {
            return failure(1, s.texture + ": " + error);
        }
    }
    job.jobs = render_jobs(s, width, rows);
    return {};
}

// Bands of output rows; the strip of guides, if any, comes first (or last) and needs no
// depth. A band's input is its depth, then its texture; its output the file's rows, then
// the mask's.
bool run_job(Job& job, Sink& sink, Sink* mask_sink, std::string& read_error, std::string& write_error) {
    const Guides& guides = job.plan.guides;
    const int strip = guides.strip_rows;
    // Output rows before the picture's first row: the strip's height when it is on top, 0 when it
    // is below.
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
    // At least four bands a worker where the rows allow it: 200 rows with 8 jobs cap a band at 200
    // / 32 = 6 rows. The inner max keeps a band from having no rows when there are fewer than four
    // rows a job.
    plan.band_rows = std::min(rows, std::max(1, plan.rows / (4 * job.jobs)));
    // Each band is deflated on its own: bands of one size, whatever the jobs and the depth
    // map, give one file.
    const bool encoded = sink.encodes(), mask_encoded = mask_sink && mask_sink->encodes();
    // Replaces the size chosen above, which depends on the job count and the depth source.
    if (encoded || mask_encoded) plan.band_rows = band_rows_for(row_bytes, 32 * 1024);
    // Rounded up so that the texture part starts at a multiple of 64 bytes into the input. The
    // offset is fixed by a full band, so it also holds for a shorter last one.
    const std::size_t depth_bytes = aligned(job.source->band_bytes(plan.band_rows));
    plan.input_bytes = depth_bytes + texture_row * plan.band_rows;
    const std::size_t picture_bytes =
        aligned(encoded ? sink.encoded_bytes(plan.band_rows) : row_bytes * plan.band_rows);
    plan.output_bytes =
        picture_bytes + (mask_encoded ? mask_sink->encoded_bytes(plan.band_rows) : mask_row_bytes * plan.band_rows);
    // No more workers than bands: 100 rows in bands of 30 make (100 + 29) / 30 = 4 bands, so at
    // most 4 workers are set up. The sinks are prepared with this final count because encode() is
    // called with worker numbers below it.
    plan.jobs = std::clamp((plan.rows + plan.band_rows - 1) / plan.band_rows, 1, job.jobs);
    sink.prepare(plan.jobs);
    if (mask_encoded) mask_sink->prepare(plan.jobs);
    std::vector<std::unique_ptr<Worker>> workers;
    for (int w = 0; w < plan.jobs; ++w) {
        workers.push_back(std::make_unique<Worker>(job.plan, job.file, mask_sink,
                                                   encoded ? row_bytes * plan.band_rows : 0,
                                                   mask_encoded ? mask_row_bytes * plan.band_rows : 0));
    }

    // The picture rows a band of output rows [first, first + count) holds.
    auto picture_span = [&](int first, int count) {
        // With a strip of 20 rows on top, output rows 16 to 31 hold picture rows 0 to 11: the
        // start, -4, is clamped to 0 and the end, 32 - 20, is 12. A band wholly inside the strip
        // gives two equal ends.
        int from = std::clamp(first - above, 0, picture_rows), to = std::clamp(first + count - above, 0, picture_rows);
        return std::pair<int, int>(from, to);
    };
    BandWork work;
    work.read = [&](int first, int count, uint8_t* input, std::string& error) {
        auto [from, to] = picture_span(first, count);
        // Only strip rows here, so the sources are not touched and the input stays unfilled;
        // make() does not read it for such rows.
        if (to == from) return true;
        if (!job.source->read_band(from, to - from, input, error)) return false;
        return !job.texture || job.texture->read_band(from, to - from, input + depth_bytes, error);
    };
    work.make = [&](int w, int first, int count, const uint8_t* input, uint8_t* output) {
        Worker& worker = *workers[w];
        // The band's first picture row, which is where the input starts. A band that begins in the
        // strip has fewer input rows than output rows, so the input is indexed from here and not
        // by `i`.
        const int from = picture_span(first, count).first;
        // Rows that will be compressed are made in the worker's band first and encoded into
        // `output` afterwards; other rows are made in `output` itself.
        uint8_t* band = worker.band.empty() ? output : worker.band.data();
        uint8_t* mask_rows = worker.mask_band.empty() ? output + picture_bytes : worker.mask_band.data();
        for (int i = 0; i < count; ++i) {
            int row = first + i, picture_row = row - above;
            uint8_t* file_row = band + row_bytes * i;
            uint8_t* dots = worker.dots.empty() ? file_row : worker.dots.data();
            uint8_t* mask = worker.mask.empty() ? nullptr : worker.mask.data();
            if (picture_row < 0 || picture_row >= picture_rows) {
                // Above the picture the output row is the strip row. Below it the count starts
                // after the picture: with 500 picture rows, output row 503 is strip row 3.
                strip_row(guides, picture_row < 0 ? row : picture_row - picture_rows, channels, dots);
                // Filled afresh each time, since the worker's mask row still holds the row made
                // before.
                if (mask) std::fill(worker.mask.begin(), worker.mask.end(), 255);
            } else {
                int index = picture_row - from;
                // The depth goes into the RowMaker's own row, so it has to be there before make()
                // is called.
                job.source->depth_row(input, index, worker.rows.depth_row());
                const uint8_t* texture = job.texture ? input + depth_bytes + texture_row * index : nullptr;
                worker.rows.make(picture_row, dots, texture, mask);
            }
            // When the worker has no dots row, `dots` and `file_row` are the same memory and the
            // row is encoded in place.
            encode_row(job.file, dots, file_row);
            if (mask) encode_row(job.mask, mask, mask_rows + mask_row_bytes * i);
        }
        // Bands finish in any order on the workers, so the last is told by its rows and not by
        // when it is made.
        const bool last = first + count == plan.rows;
        if (encoded) sink.encode(w, band, count, last, output);
        if (mask_encoded) mask_sink->encode(w, mask_rows, count, last, output + picture_bytes);
    };
    bool write_failed = false;
    // run_bands gives back one error string for both directions; this flag records that it came
    // from a sink. The picture goes first, and a failure there skips the mask.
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
    // Reached only when every band was written. The mask is finished only after the picture's sink
    // has succeeded.
    return sink.finish(write_error) && (!mask_sink || mask_sink->finish(write_error));
}

}  // namespace

namespace {

// Shared by renders that go to a named output. The sinks are built inside the callback because
// they need the open streams, and the result is worked out from whichever error string was filled.
RenderResult render_job(Job& job, const std::string& depth_path, const std::string& output_path,
                        const RenderSettings& settings, const std::string& software) {
    job.texts = {software, picture_options(settings)};
    std::string read_error, write_error;
    auto write = [&](std::FILE* stream, std::FILE* mask_stream) {
        std::unique_ptr<Sink> sink = make_sink(job.file, stream, job.texts);
        std::unique_ptr<Sink> mask = mask_stream ? make_sink(job.mask, mask_stream, job.texts) : nullptr;
        return run_job(job, *sink, mask.get(), read_error, write_error);
    };
    auto write_picture = [&](std::FILE* mask_stream) {
        // Flushed and checked here because standard output has no file to replace, and a late
        // write error would otherwise pass as success.
        if (output_path == "-") return write(stdout, mask_stream) && std::fflush(stdout) == 0 && !std::ferror(stdout);
        return replace_file(output_path, [&](std::FILE* stream) { return write(stream, mask_stream); });
    };
    // With a mask, the picture's whole replacement runs inside the mask's callback: both streams
    // are open while the bands run, and a picture that fails makes the mask's callback return
    // false too.
    bool done = settings.mask.empty() ? write_picture(nullptr) : replace_file(settings.mask, write_picture);
    if (done) {
        RenderResult made;
        made.note = job.planned.note;
        return made;
    }
    // A read error comes first and names the depth map; anything else is put down to the output.
    if (!read_error.empty()) return failure(1, depth_path + ": " + read_error);
    // Opening or replacing the file can fail with no sink having set an error, so a general text
    // stands in.
    if (write_error.empty()) write_error = "cannot be written";
    RenderResult result =
        failure(1, (output_path == "-" ? std::string("standard output") : output_path) + ": " + write_error);
    result.output_failed = true;
    return result;
}

}  // namespace

RenderResult render_file(const std::string& depth_path, const std::string& output_path, const RenderSettings& settings,
                         const std::string& software) {
    if (std::string problem = settings_problem(settings); !problem.empty()) return failure(2, problem);
    // Declared before the Job, and so destroyed after it, because the Job holds the source made
    // from this reader.
    PictureReader reader;
    std::string error;
    const std::string shown = depth_path == "-" ? "standard input" : depth_path;
    if (!reader.open(depth_path, render_max_side, error)) return failure(1, shown + ": " + error);
    Job job;
    auto source = [&](int width, int height) { return depth_source(reader, width, height); };
    RenderResult planned = plan_job(shown, settings, reader.layout().width, reader.layout().height, source,
                                    format_for_name(output_path).value_or(FileFormat::png), job);
    if (planned.exit_code != 0) return planned;
    return render_job(job, shown, output_path, settings, software);
}

RenderResult render_stream(const std::string& depth_path, std::FILE* stream, FileFormat format,
                           const RenderSettings& settings, const std::string& software) {
    if (std::string problem = settings_problem(settings); !problem.empty()) return failure(2, problem);
    // Refused before the depth map is opened: there is one stream, and run_job below is given no
    // mask sink.
    if (!settings.mask.empty()) return failure(2, "--mask needs a picture file of its own");
    PictureReader reader;
    std::string error;
    if (!reader.open(depth_path, render_max_side, error)) return failure(1, depth_path + ": " + error);
    Job job;
    auto source = [&](int width, int height) { return depth_source(reader, width, height); };
    RenderResult planned =
        plan_job(depth_path, settings, reader.layout().width, reader.layout().height, source, format, job);
    if (planned.exit_code != 0) return planned;
    job.texts = {software, picture_options(settings)};
    std::string read_error, write_error;
    std::unique_ptr<Sink> sink = make_sink(job.file, stream, job.texts);
    if (run_job(job, *sink, nullptr, read_error, write_error)) {
        RenderResult made;
        made.note = job.planned.note;
        return made;
    }
    if (!read_error.empty()) return failure(1, depth_path + ": " + read_error);
    // Names no file, as the caller knows what its stream is; output_failed tells it which side
    // failed.
    RenderResult result = failure(1, write_error.empty() ? "cannot be written" : write_error);
    result.output_failed = true;
    return result;
}

RenderResult render_made_rows(const DepthRowMaker& rows, const std::string& name, const std::string& output_path,
                              const RenderSettings& settings, const std::string& software) {
    if (std::string problem = settings_problem(settings); !problem.empty()) return failure(2, problem);
    // There is no map whose size could fill in for a 0, so both sides must be given. They are then
    // passed to plan_job as the map's size too.
    if (settings.width <= 0 || settings.height <= 0) return failure(2, name + ": the picture's size is needed");
    Job job;
    auto source = [&](int, int) { return std::make_unique<MadeRows>(rows); };
    RenderResult planned = plan_job(name, settings, settings.width, settings.height, source,
                                    format_for_name(output_path).value_or(FileFormat::png), job);
    if (planned.exit_code != 0) return planned;
    return render_job(job, name, output_path, settings, software);
}
