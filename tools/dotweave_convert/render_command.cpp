#include <charconv>
#include <cmath>

#include "commands.h"
#include "jobs/render_batch.h"
#include "jobs/text_render.h"

namespace {

const char* const help = R"(  render DEPTH... -o OUT [OPTIONS]
  render --text TEXT -o OUT [OPTIONS]
      Single-image stereograms of any size from depth maps (brighter is
      nearer): 8- or 16-bit grey or colour PNG, PGM, PPM or PAM files, any
      transparency on the far plane. Both eyes' dots are linked symmetrically
      about each visible point, hidden surfaces left out (Thimbleby, Inglis and
      Witten, 1994). OUT is a .png, .pam, .ppm or .pgm file, or - for a PNG on
      standard output; with several depth maps, a folder (made if missing)
      that takes NAME.png for each.
        -o, --output OUT       the picture, or the folder
        --size WxH             the depth map scaled to fit, keeping its shape
                               (default: the depth map's own size; at most
                               32768 a side)
        --dpi N                dots an inch (default 96)
        --eye-sep LENGTH       between the eyes: in, cm or mm (default 2.5in)
        --depth F              depth of field, a fraction (default 1/3)
        --separation NEAR,FAR  instead: the near plane repeats every NEAR dots,
                               the far plane every FAR
        --oversample N         link on a grid N times finer, 1 to 8 (default 1)
        --dots KIND            bw, grey or colour random dots (default colour)
        --density P            bw: the share of black dots (default 0.5)
        --pattern TILE         a picture whose columns repeat, instead of dots
        --pattern-scale S      picture dots a dot of the tile takes (default 1)
        --classic              link left to right, as dotweave does
        --cross                for crossed eyes (depth inverted)
        --guides[=inside]      two marks a far separation apart, on a strip
                               above the picture (or over its top)
        --seed N               the random dots' seed (default: a fresh one);
                               PNG and netpbm files keep it with the options
        -j, --jobs N           rows made at once (default: one per core,
                               fewer for a small picture)
        --text TEXT            instead of depth maps, this text as the hidden
                               picture, drawn as by depth --text (default
                               size 1920x1080); with --level N and --lines
      A depth map that fails is reported and skipped; the others are still made.
)";

struct RenderCommand {
    RenderBatch batch;
    TextRender text;
    const CLI::Option* text_option = nullptr;
    const CLI::Option* level_option = nullptr;
    // Taken from text_option by the check: the options are gone by the time the command runs.
    bool text_given = false;
    bool viewing_given = false;
    bool dots_given = false;
    bool density_given = false;
    bool scale_given = false;
};

void fail(const std::string& text) { throw CLI::ValidationError(text); }

double positive_number(const std::string& value, const std::string& what) {
    double number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number) || number <= 0) {
        fail(what + " must be a number above 0, not '" + value + "'");
    }
    return number;
}

int whole(std::string_view text) {
    int number = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : -1;
}

// "AxB" or "A,B" into two whole numbers; false when it is not that.
bool pair_of(const std::string& value, char between, int& first, int& second) {
    std::size_t at = value.find(between);
    if (at == std::string::npos) return false;
    first = whole(std::string_view(value).substr(0, at));
    second = whole(std::string_view(value).substr(at + 1));
    return first >= 0 && second >= 0;
}

void take_size(RenderSettings& s, const std::string& value) {
    int width, height;
    if (!pair_of(value, 'x', width, height)) fail("--size must be WIDTHxHEIGHT, not '" + value + "'");
    if (width < 1 || height < 1 || width > render_max_side || height > render_max_side) {
        fail("--size " + value + ": each side must be from 1 to " + std::to_string(render_max_side));
    }
    s.width = width;
    s.height = height;
}

void take_separation(RenderSettings& s, const std::string& value) {
    if (!pair_of(value, ',', s.near, s.far) || s.far < 1) fail("--separation must be NEAR,FAR in dots, not '" + value + "'");
}

DotKind dot_kind(const std::string& value) {
    if (value == "bw") return DotKind::bw;
    if (value == "grey" || value == "gray") return DotKind::grey;
    if (value == "colour" || value == "color") return DotKind::colour;
    fail("--dots must be bw, grey or colour, not '" + value + "'");
    return DotKind::colour;
}

uint64_t seed_of(const std::string& value) {
    uint64_t seed = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (error != std::errc() || end != value.data() + value.size()) {
        fail("--seed must be a whole number from 0 to 18446744073709551615, not '" + value + "'");
    }
    return seed;
}

// --guides alone is the strip above the picture; --guides=inside draws over it.
void add_guides(CLI::App* app, RenderSettings& s) {
    CLI::callback_t take = [&s](const CLI::results_t& results) {
        for (const std::string& value : results) {
            if (value == "true" || value == "top") s.guides = GuideKind::strip;
            else if (value == "inside") s.guides = GuideKind::inside;
            else fail("--guides takes no value or 'inside', not '" + value + "'");
        }
        return true;
    };
    CLI::Option* option = app->add_option("--guides", take, "", false);
    option->expected(0);
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

template <typename Take>
void add_value(CLI::App* app, const std::string& names, Take take) {
    app->add_option_function<std::string>(names, take);
}

std::string check_render(const RenderCommand& c) {
    const RenderSettings& s = c.batch.settings;
    if (c.viewing_given && s.far > 0) return "--separation cannot be given with --dpi, --eye-sep or --depth";
    if (!s.pattern.empty() && (c.dots_given || c.density_given)) return "--pattern cannot be given with --dots or --density";
    if (c.scale_given && s.pattern.empty()) return "--pattern-scale needs --pattern";
    if (c.density_given && s.dots != DotKind::bw) return "--density needs --dots bw";
    bool text = c.text_option->count() > 0;
    if ((c.level_option->count() > 0 || c.text.lines) && !text) return "--level and --lines need --text";
    return text ? text_render_problem(c.batch) : render_batch_problem(c.batch);
}

void add_geometry_options(CLI::App* app, const std::shared_ptr<RenderCommand>& c) {
    RenderSettings& s = c->batch.settings;
    add_value(app, "--dpi", [c, &s](const std::string& v) { s.dpi = positive_number(v, "--dpi"), c->viewing_given = true; });
    add_value(app, "--eye-sep", [c, &s](const std::string& v) {
        std::optional<double> inches = length_in_inches(v);
        if (!inches) fail("--eye-sep must be a length such as 2.5in, 6.4cm or 64mm, not '" + v + "'");
        s.eye_inches = *inches;
        c->viewing_given = true;
    });
    add_value(app, "--depth", [c, &s](const std::string& v) {
        std::optional<double> f = fraction(v);
        if (!f) fail("--depth must be a fraction between 0 and 1 such as 1/3 or 0.4, not '" + v + "'");
        s.depth_of_field = *f;
        c->viewing_given = true;
    });
    add_value(app, "--separation", [&s](const std::string& v) { take_separation(s, v); });
}

void add_dot_options(CLI::App* app, const std::shared_ptr<RenderCommand>& c) {
    RenderSettings& s = c->batch.settings;
    add_value(app, "--dots", [c, &s](const std::string& v) { s.dots = dot_kind(v), c->dots_given = true; });
    add_value(app, "--density", [c, &s](const std::string& v) {
        double p = -1;
        auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), p);
        if (error != std::errc() || end != v.data() + v.size() || !(p >= 0 && p <= 1)) {
            fail("--density must be a number from 0 to 1, not '" + v + "'");
        }
        s.density = p;
        c->density_given = true;
    });
    add_text(app, "--pattern", s.pattern);
    add_value(app, "--pattern-scale", [c, &s](const std::string& v) {
        s.pattern_scale = positive_number(v, "--pattern-scale"), c->scale_given = true;
    });
}

}  // namespace

void add_render_command(CommandLine& line) {
    auto c = std::make_shared<RenderCommand>();
    CommandEntry& command = add_command(line, "render", c->batch.inputs, help);
    CLI::App* app = command.app;
    RenderSettings& s = c->batch.settings;
    add_text(app, "-o,--output", c->batch.output);
    add_value(app, "--size", [&s](const std::string& v) { take_size(s, v); });
    add_geometry_options(app, c);
    add_whole_number(app, "--oversample", 1, render_max_oversample, s.oversample);
    add_dot_options(app, c);
    add_flag(app, "--classic", [&s] { return s.classic = true, std::string(); });
    add_flag(app, "--cross", [&s] { return s.cross = true, std::string(); });
    add_guides(app, s);
    add_value(app, "--seed", [c, &s](const std::string& v) { s.seed = seed_of(v), c->batch.fresh_seeds = false; });
    add_whole_number(app, "-j,--jobs", 1, max_jobs, s.jobs);
    add_text(app, "--text", c->text.text);
    c->text_option = app->get_option("--text");
    add_whole_number(app, "--level", 1, 15, c->text.level);
    c->level_option = app->get_option("--level");
    add_flag(app, "--lines", [c] { return c->text.lines = true, std::string(); });
    command.check = [c] {
        c->text_given = c->text_option->count() > 0;
        return check_render(*c);
    };
    command.run = [c] {
        std::string software = std::string("dotweave-convert ") + DOTWEAVE_VERSION;
        return c->text_given ? run_text_render(c->batch, c->text, software) : run_render_batch(c->batch, software);
    };
}
