/*
 * Turns checked settings and a picture size into what the rows are made from: geometry, guides,
 * tile or palette, and dots. Work that can fail comes first, so the row plan is filled only after
 * the sizes fit and the tile and colour files have been read. The finished row plan points at the
 * pattern and palette in the same RenderPlan, which must therefore stay where it is.
 */
#include "render/render_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/host/processors.h"
#include "render/pattern.h"
#include "render/texture_source.h"

namespace {

std::string shortest_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

}  // namespace

// Left to itself, a worker for every 512k dots linked at most: a smaller share costs more in
// starting a thread and holding its rows and bands than it saves.
int render_jobs(const RenderSettings& settings, int width, int height) {
    if (settings.jobs > 0) return settings.jobs;
    int cores = usable_processors();
    long long dots = static_cast<long long>(width) * settings.oversample * height;
    // A shift by 19 divides by 524288: 1920 x 1080 at oversample 4 is 8294400 dots, which gives 15
    // workers, or fewer if there are fewer processors. The product is taken in long long so that a
    // large picture does not overflow an int.
    return static_cast<int>(std::clamp<long long>(dots >> 19, 1, cores));
}

std::string plan_render(const RenderSettings& s, int width, int height, RenderPlan& job) {
    Geometry geometry = picture_geometry(s);
    int far = far_separation(geometry);
    if (far >= width) {
        return "the picture is " + std::to_string(width) + " dots wide, not wider than the far separation (" +
               std::to_string(far) + " dots)";
    }
    const double aspect = dot_aspect(s);
    // Measured on the oversampled grid, so it is divided by the oversample wherever picture dots
    // are wanted.
    const double far_fine = far_separation(oversampled(geometry, s.oversample));
    Guides guides = plan_guides(s.guides, width, far_fine / s.oversample, s.guide_size, s.guides_below, aspect);
    if (height + guides.strip_rows > render_max_side) {
        return "the picture with its guide strip is " + std::to_string(height + guides.strip_rows) +
               " dots high, more than the " + std::to_string(render_max_side) + " allowed";
    }
    std::string error;
    // Behind a texture a tile is the background's; otherwise the dots' own.
    std::string tile = s.pattern;
    uint8_t flat[3] = {255, 255, 255};
    bool flat_background = !s.texture.empty() && colour_of(s.texture_background, flat);
    // A background that is not a #rrggbb colour is taken as a tile, in place of the pattern.
    if (!s.texture.empty() && !s.texture_background.empty() && !flat_background) tile = s.texture_background;
    if (!tile.empty() && !read_pattern(tile, job.pattern, error)) return tile + ": " + error;
    double scale = s.pattern_scale;
    if (!tile.empty()) {
        double span = job.pattern.width * scale * s.oversample;  // the tile's width on the linking's grid
        if (s.pattern_fit) {
            // Makes one tile exactly as wide as the far separation: 400 fine dots, a tile of 100
            // and oversample 2 give a scale of 2.
            scale = far_fine / (double(job.pattern.width) * s.oversample);
        } else if (double rest = std::fmod(far_fine, span); rest > 1e-6 && span - rest > 1e-6) {
            // The remainder may lie near 0 or near a whole span and still count as a fit, since
            // rounding can land on either side. A span of 100 in 230 leaves 30 and is reported.
            job.note =
                tile + ": the tile is " + shortest_text(span / s.oversample) +
                " dots wide at its scale, which does not go into the far separation of " +
                shortest_text(far_fine / s.oversample) +
                " dots a whole number of times: the far plane shows seams (--pattern-fit scales the tile to fit)";
        }
    }
    if (!s.colours.empty()) {
        job.palette = s.palette;
        // A palette already in the settings is used as it is, and the colours file is not read.
        if (job.palette.empty() && !read_palette(s.colours, job.palette, error)) return s.colours + ": " + error;
    }
    RowPlan& plan = job.rows;
    plan.width = width;
    plan.factor = s.oversample;
    plan.link = link_geometry(oversampled(geometry, s.oversample));
    plan.classic = s.classic;
    plan.cross = s.cross;
    plan.wrap = s.tileable;
    Dots& dots = plan.dots;
    dots = dots_of(s);
    // Replaces the pointer dots_of() set into the settings with one to the plan's own copy.
    dots.palette = job.palette.empty() ? nullptr : &job.palette;
    dots.pattern = tile.empty() ? nullptr : &job.pattern;
    dots.pattern_scale = scale;
    dots.pattern_scale_down = scale * aspect;
    dots.texture = !s.texture.empty();
    dots.flat = flat_background;
    std::copy(flat, flat + 3, dots.flat_colour);
    plan.guides = guides;
    job.height = height;
    // Decides the file's row format in plan_job, so each setting that brings in other colours, and
    // any oversampling, rules it out.
    job.two_level =
        tile.empty() && s.dots == DotKind::bw && s.oversample == 1 && s.colours.empty() && s.texture.empty();
    return "";
}
