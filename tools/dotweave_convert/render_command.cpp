/*
 * Registers the render command, which makes stereograms from depth maps, from a text, or as an
 * animation. Option callbacks test their own value while CLI11 parses, throw if it is bad, and
 * otherwise write it into one shared RenderCommand. Rules between options wait for the check, as
 * options may come in any order. The check also copies the settings into the animation job before
 * looking for conflicts, and run then picks one of three jobs from the same state.
 */
#include <charconv>
#include <cmath>

#include "commands.h"
#include "jobs/animation_job.h"
#include "jobs/render_batch.h"
#include "jobs/text_render.h"

namespace {

// Written by hand, so the ranges and defaults named here have to be kept in step with the limits
// the callbacks test, such as render_max_side and render_max_oversample. The indents matter as
// well, since the manual page is made from them.
const char* const help = R"(  render DEPTH... -o OUT [OPTIONS]
  render --text TEXT -o OUT [OPTIONS]
  render --animate FRAMES... -o OUT [OPTIONS]
      Single-image stereograms of any size from depth maps (brighter is
      nearer): 8- or 16-bit grey or colour PNG, JPEG, WebP, PGM, PPM or PAM
      files of up to 32768 dots a side, "-" standard input, any transparency
      on the far plane. Both eyes' dots are linked symmetrically about each
      visible point, hidden surfaces left out (Thimbleby, Inglis and Witten,
      1994). OUT is a .png, .pam, .ppm, .pgm or .pnm file as its extension
      says (.jpg only with --lossy; any other is refused), or - for a PNG on
      standard output; with several depth maps, a folder (made if missing)
      that takes NAME.png for each.
      A picture is written under a temporary name and renamed into place. A
      PNG file keeps the options that made it, the seed among them, in its
      Comment text, and netpbm files in header comments, so that it can be
      made again.
        -o, --output OUT       the picture, or the folder
        --size WxH             the depth map scaled to fit, keeping its shape
                               (default: the depth map's own size; at most
                               32768 a side)
        --dpi N[,M]            dots an inch (default 96), or across and down
                               for dots that are not square
        --eye-sep LENGTH       between the eyes: in, cm or mm (default 2.5in)
        --depth F              depth of field, a fraction (default 1/3)
        --separation NEAR,FAR  instead: the near plane repeats every NEAR dots,
                               the far plane every FAR
        --oversample N         link on a grid N times finer, 1 to 8 (default
                               1); dots are averaged, so bw dots come out
                               partly grey
        --dots KIND            bw, grey or colour random dots (default colour)
        --density P            bw: the share of black dots (default 0.5)
        --dot-size N           each random dot N by N picture dots (default 1)
        --colours LIST         random dots drawn from #rrggbb,... or from the
                               colours of a small picture
        --pattern TILE         a picture of up to 4096 dots a side whose
                               columns repeat, instead of dots
        --pattern-scale S      picture dots a dot of the tile takes, 0.01 to
                               1000 (default 1)
        --pattern-fit          the tile scaled to repeat with the far plane
        --texture PICTURE      the surface takes this picture's colours (of
                               the depth map's size)
        --texture-background B behind the texture: #rrggbb or a tile
                               (default random dots)
        --start SIDE           where the pattern lies undistorted: left,
                               centre or right (default right)
        --tileable             the picture wraps around: copies side by side
                               join seamlessly
        --mask OUT             also a picture of the dots that took a colour
                               of their own (black) and those copied (white)
        --classic              link left to right, as dotweave does
        --cross                for crossed eyes (depth inverted)
        --guides[=PLACE]       two marks a far separation apart, on a strip
                               above the picture (top, the default), below
                               it (bottom), or over its top (inside)
        --guide-size N         the marks' width in dots
        --lossy                let OUT be a .jpg, whose blur may hide the depth
        --seed N               the random dots' seed (default: a fresh one);
                               the same seed gives the same bytes for any -j
        -j, --jobs N           rows made at once (default: one per core,
                               fewer for a small picture)
        --text TEXT            instead of depth maps, this text as the hidden
                               picture, drawn as by depth --text (default
                               size 1920x1080); OUT may be a folder, which
                               takes text.png
        --level N              with --text: its depth level, 1 (far) to 15
                               (near; the default)
        --lines                with --text: broken onto as many lines as
                               make its letters largest
        --animate FRAMES...    an animation: depth maps in order, or one
                               animated PNG, GIF or WebP, or a video; with
                               --text, a motion: scroll, rotate or pulse.
                               Dots stay still where the surface does. OUT
                               is a folder (NAME-0001.png ...), .png
                               (animated), .webp, .mkv (FFV1) or .mp4
                               (H.264 RGB), all lossless
        --fps N                frames a second (default: the input's, or 25)
        --frames N             with --text --animate: frames of the motion,
                               2 to 10000 (default 50)
      A depth map that fails is reported and skipped; the others are still made.
      Examples:
        dotweave-convert render depth.png -o magic.png --guides
        dotweave-convert render depth.png -o print.png --dpi 300 --oversample 4
        dotweave-convert render maps/*.png -o gallery/ --pattern tile.png
        dotweave-convert render depth.pgm -o - --separation 80,120 | display -
        dotweave-convert render --text "Look closer" --lines -o wallpaper.png
        dotweave-convert render --text "Hi" --animate rotate -o hi.png
        dotweave-convert render --animate ball-*.png --fps 30 -o ball.mkv
)";

// All that one render command line asks for. The operands and settings go into batch; animation
// gets its copy of the settings only in the check.
struct RenderCommand {
    RenderBatch batch;
    AnimationJob animation;
    // Owned by CLI11's app, as are the two option pointers below: good for the check, not for run.
    const CLI::Option* animate_option = nullptr;
    bool animate_given = false;
    TextRender text;
    const CLI::Option* text_option = nullptr;
    const CLI::Option* level_option = nullptr;
    // Taken from text_option by the check: the options are gone by the time the command runs.
    bool text_given = false;
    // These flags tell an option given with its default value from one left out, which the
    // settings alone cannot show: "--dots colour" still clashes with --pattern.
    bool viewing_given = false;
    bool dots_given = false;
    bool density_given = false;
    bool scale_given = false;
    bool dot_size_given = false;
    bool guide_size_given = false;
    bool start_given = false;
};

// Throws a kind of CLI::ParseError, which read_command_line catches around the parse and turns
// into the error text. Code after a call is not reached. The check runs outside that try, so it
// must return its message instead of calling this.
void fail(const std::string& text) { throw CLI::ValidationError(text); }

double positive_number(const std::string& value, const std::string& what) {
    double number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars stops at the first character that does not fit, so "96dpi" gives 96 without an
    // error and only end shows the rest. It also reads "inf" and "nan", which isfinite turns away.
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number) || number <= 0) {
        fail(what + " must be a number above 0, not '" + value + "'");
    }
    return number;
}

// Two whole numbers, neither below 0.
std::optional<std::pair<int, int>> counts(const std::string& value, char between) {
    // A negative number ends up as nullopt, like text that is no pair, so callers have one case to
    // test.
    auto pair = pair_of(value, between);
    return pair && pair->first >= 0 && pair->second >= 0 ? pair : std::nullopt;
}

void take_size(RenderSettings& s, const std::string& value) {
    auto size = counts(value, 'x');
    if (!size) fail("--size must be WIDTHxHEIGHT, not '" + value + "'");
    auto [width, height] = *size;
    // counts lets 0 through, so "0x100" has the right form and is refused here, with the message
    // about the range.
    if (width < 1 || height < 1 || width > render_max_side || height > render_max_side) {
        fail("--size " + value + ": each side must be from 1 to " + std::to_string(render_max_side));
    }
    s.width = width;
    s.height = height;
}

void take_separation(RenderSettings& s, const std::string& value) {
    auto planes = counts(value, ',');
    // The far separation must be at least 1 because check_render takes far > 0 as the sign that
    // --separation was given. NEAR may be 0.
    if (!planes || planes->second < 1) fail("--separation must be NEAR,FAR in dots, not '" + value + "'");
    s.near = planes->first;
    s.far = planes->second;
}

DotKind dot_kind(const std::string& value) {
    if (value == "bw") return DotKind::bw;
    if (value == "grey" || value == "gray") return DotKind::grey;
    if (value == "colour" || value == "color") return DotKind::colour;
    fail("--dots must be bw, grey or colour, not '" + value + "'");
    // Not reached, as fail throws; but fail is not declared [[noreturn]], so the compiler expects
    // a value here.
    return DotKind::colour;
}

uint64_t seed_of(const std::string& value) {
    uint64_t seed = 0;
    // For an unsigned type from_chars takes no minus sign, so "-1" is refused and does not wrap
    // around; a number past the largest sets error.
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (error != std::errc() || end != value.data() + value.size()) {
        fail("--seed must be a whole number from 0 to 18446744073709551615, not '" + value + "'");
    }
    return seed;
}

// "#rrggbb,..." is taken here; anything else names a picture, read with the depth maps.
void take_colours(RenderSettings& s, const std::string& value) {
    // The text is kept in both cases, which is how check_render sees that --colours was given. The
    // palette stays empty when it names a picture.
    s.colours = value;
    s.palette.clear();
    if (value.empty() || value[0] != '#') return;
    // For "#ff0000,#00ff00" the first comma is at 7 and the next piece starts at 8; no comma
    // follows, so min gives the length, 15, and at becomes 16, which ends the loop. The <= hands
    // the empty piece after a trailing comma to colour_of as well.
    for (std::size_t at = 0; at <= value.size();) {
        std::size_t comma = std::min(value.find(',', at), value.size());
        uint8_t rgb[3];
        if (!colour_of(value.substr(at, comma - at), rgb)) {
            fail("--colours must be #rrggbb,#rrggbb,... or a picture, not '" + value + "'");
        }
        s.palette.insert(s.palette.end(), rgb, rgb + 3);
        at = comma + 1;
    }
    // The palette holds three bytes a colour, so the limit is 768 bytes.
    if (s.palette.size() > 3 * 256) fail("--colours takes at most 256 colours");
}

Start start_of(const std::string& value) {
    if (value == "left") return Start::left;
    if (value == "centre" || value == "center") return Start::centre;
    if (value == "right") return Start::right;
    fail("--start must be left, centre or right, not '" + value + "'");
    return Start::right;
}

// --guides alone is the strip above the picture; --guides=inside draws over it.
void add_guides(CLI::App* app, RenderSettings& s) {
    CLI::callback_t take = [&s](const CLI::results_t& results) {
        for (const std::string& value : results) {
            // Set anew for each value, so of several --guides the last one decides:
            // "--guides=bottom --guides=top" ends above the picture.
            s.guides_below = value == "bottom";
            // "true" is what CLI11 passes for an option given without a value.
            if (value == "true" || value == "top" || value == "bottom") s.guides = GuideKind::strip;
            else if (value == "inside") s.guides = GuideKind::inside;
            else fail("--guides takes no value, 'top', 'bottom' or 'inside', not '" + value + "'");
        }
        return true;
    };
    CLI::Option* option = app->add_option("--guides", take, "", false);
    // With no words expected, a value counts only when joined by "=". In "--guides top" the word
    // top is not taken as the place and is left to be read as an operand.
    option->expected(0);
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// CLI11 passes the raw text on, so each option converts it and words its own error.
template <typename Take>
void add_value(CLI::App* app, const std::string& names, Take take) {
    app->add_option_function<std::string>(names, take);
}

// Returns the first conflict found, or "" when there is none. Conflicts between settings come
// first; what is left goes to the test of the job that would run.
std::string check_render(const RenderCommand& c) {
    const RenderSettings& s = c.batch.settings;
    if (c.viewing_given && s.far > 0) return "--separation cannot be given with --dpi, --eye-sep or --depth";
    if (!s.pattern.empty() && (c.dots_given || c.density_given))
        return "--pattern cannot be given with --dots or --density";
    if (c.scale_given && s.pattern.empty()) return "--pattern-scale needs --pattern";
    // Tested here and not in --density's own callback, since "--dots bw" may stand after it on the
    // line.
    if (c.density_given && s.dots != DotKind::bw) return "--density needs --dots bw";
    if (s.pattern_fit && c.scale_given) return "--pattern-fit cannot be given with --pattern-scale";
    // A background starting with "#" was already found to be a colour when it was read. Anything
    // else is a tile, and that is enough for --pattern-fit.
    bool background_tile = !s.texture_background.empty() && s.texture_background[0] != '#';
    if (s.pattern_fit && s.pattern.empty() && !background_tile) return "--pattern-fit needs a tile (--pattern)";
    if (!s.texture.empty() && !s.pattern.empty())
        return "--texture cannot be given with --pattern (a tile behind it is --texture-background TILE)";
    if (!s.texture_background.empty() && s.texture.empty()) return "--texture-background needs --texture";
    if (!s.colours.empty() && (!s.pattern.empty() || c.dots_given || c.density_given)) {
        return "--colours cannot be given with --pattern, --dots or --density";
    }
    if (c.dot_size_given && !s.pattern.empty()) return "--dot-size is for random dots, not --pattern";
    if (c.guide_size_given && s.guides == GuideKind::none) return "--guide-size needs --guides";
    // start_given is asked because s.start does not show it: "--start right" names the default and
    // is refused with --classic all the same.
    if (s.classic && (c.start_given || s.tileable || !s.texture.empty())) {
        return "--start, --tileable and --texture need symmetric linking, not --classic";
    }
    bool text = c.text_option->count() > 0;
    // level holds a number whether or not it was given, so the option's count is asked; lines is
    // only set by its flag.
    if ((c.level_option->count() > 0 || c.text.lines) && !text) return "--level and --lines need --text";
    if (c.animate_given) {
        // --animate takes the words that follow it, so inputs come from before it or from after
        // "--": "render a.png --animate b.png" leaves a.png here.
        if (!c.batch.inputs.empty()) return "render --animate takes its frames after --animate";
        if (!s.mask.empty()) return "--mask is for one picture, not --animate";
        return animation_job_problem(c.animation);
    }
    // Reached only without --animate; an animation made from a text was judged by its own test
    // above.
    return text ? text_render_problem(c.batch) : render_batch_problem(c.batch);
}

void add_geometry_options(CLI::App* app, const std::shared_ptr<RenderCommand>& c) {
    // Capturing s by reference in the callbacks binds them to the settings inside *c, not to this
    // local name. They stay valid after the function returns for as long as c is alive, and the
    // check and run closures see to that.
    RenderSettings& s = c->batch.settings;
    add_value(app, "--dpi", [c, &s](const std::string& v) {
        // "300,150" gives 300 across and 150 down. Without a comma, substr(0, npos) is the whole
        // value, and dpi_down is set to 0 for square dots.
        std::size_t comma = v.find(',');
        s.dpi = positive_number(v.substr(0, comma), "--dpi");
        s.dpi_down = comma == std::string::npos ? 0 : positive_number(v.substr(comma + 1), "--dpi");
        c->viewing_given = true;
    });
    add_value(app, "--eye-sep", [c, &s](const std::string& v) {
        std::optional<double> inches = length_in_inches(v);
        if (!inches) fail("--eye-sep must be a length such as 2.5in, 6.4cm or 64mm, not '" + v + "'");
        s.eye_inches = *inches;
        c->viewing_given = true;
    });
    // Unlike the flag of the same name in planes, this one takes a value.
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
        // Written as the negation of the good range so that "nan" is refused: both of its
        // comparisons are false, and a test for p < 0 or p > 1 would let it pass.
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
    add_flag(app, "--pattern-fit", [&s] { return s.pattern_fit = true, std::string(); });
    add_value(app, "--dot-size", [c, &s](const std::string& v) {
        // Text that is no whole number becomes -1, so the one range test below catches it together
        // with numbers out of range.
        s.dot_size = whole_of(v).value_or(-1);
        if (s.dot_size < 1 || s.dot_size > 256)
            fail("--dot-size must be a whole number from 1 to 256, not '" + v + "'");
        c->dot_size_given = true;
    });
    add_value(app, "--colours", [&s](const std::string& v) { take_colours(s, v); });
    add_text(app, "--texture", s.texture);
    add_value(app, "--texture-background", [&s](const std::string& v) {
        uint8_t rgb[3];
        // Only a value starting with "#" has to be a colour. The bytes read into rgb are dropped,
        // since the setting keeps the text and its first character tells the two kinds apart
        // later.
        if (v.empty() || (v[0] == '#' && !colour_of(v, rgb)))
            fail("--texture-background must be #rrggbb or a tile, not '" + v + "'");
        s.texture_background = v;
    });
}

}  // namespace

void add_render_command(CommandLine& line) {
    // Shared by the callbacks, the check and run. It has to outlive this function and the
    // CommandLine, because run is called after parse_with has returned.
    auto c = std::make_shared<RenderCommand>();
    // The operands go straight into the batch's inputs, not into the Options that planes and png
    // share.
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
    add_flag(app, "--lossy", [c] { return c->batch.lossy = true, std::string(); });
    add_guides(app, s);
    add_value(app, "--guide-size", [c, &s](const std::string& v) {
        s.guide_size = whole_of(v).value_or(-1);
        if (s.guide_size < 2 || s.guide_size > 1024)
            fail("--guide-size must be a whole number from 2 to 1024, not '" + v + "'");
        c->guide_size_given = true;
    });
    add_value(app, "--start", [c, &s](const std::string& v) { s.start = start_of(v), c->start_given = true; });
    add_flag(app, "--tileable", [&s] { return s.tileable = true, std::string(); });
    add_text(app, "--mask", s.mask);
    // A given seed also turns fresh seeds off, without which the picture could not be made again
    // from it. The check passes both on to an animation.
    add_value(app, "--seed", [c, &s](const std::string& v) { s.seed = seed_of(v), c->batch.fresh_seeds = false; });
    add_whole_number(app, "-j,--jobs", 1, max_jobs, s.jobs);
    add_text(app, "--text", c->text.text);
    // CLI11's get_option throws for a name it does not know, so this has to come after the option
    // is added.
    c->text_option = app->get_option("--text");
    add_whole_number(app, "--level", 1, 15, c->text.level);
    c->level_option = app->get_option("--level");
    add_flag(app, "--lines", [c] { return c->text.lines = true, std::string(); });
    std::vector<std::string>& animated = c->animation.frames;
    // One word at least and no upper limit: a list of frames, or with --text the name of a motion.
    c->animate_option = app->add_option("--animate", animated, "")->expected(1, -1);
    add_value(app, "--fps", [c](const std::string& v) {
        c->animation.settings.fps = positive_number(v, "--fps");
        if (c->animation.settings.fps > 1000) fail("--fps takes at most 1000");
    });
    add_whole_number(app, "--frames", 2, 10000, c->animation.text_frames);
    // Called once the whole line is parsed and the words after "--" are added. The animation has
    // to be filled in before check_render, which tests it.
    command.check = [c] {
        c->text_given = c->text_option->count() > 0;
        c->animate_given = c->animate_option->count() > 0;
        if (c->animate_given) {
            AnimationJob& a = c->animation;
            // Copied only now, since --size, -o or --seed may stand after --animate. A change made
            // to the batch later on would not reach the animation.
            a.settings.render = c->batch.settings;
            a.settings.output = c->batch.output;
            a.fresh_seed = c->batch.fresh_seeds;
            a.text_given = c->text_given;
            a.text = c->text;
            if (a.text_given) {
                // With --text, what --animate took is a motion and not files: the single word
                // "rotate" becomes the motion. Several words give "", which goes on to the
                // animation's own test.
                a.motion = a.frames.size() == 1 ? a.frames[0] : "";
                // Emptied so that the motion's name is not also taken for a frame to read.
                a.frames.clear();
            }
        }
        return check_render(*c);
    };
    command.run = [c] {
        std::string software = std::string("dotweave-convert ") + DOTWEAVE_VERSION;
        // Asked before text_given, because a line with both --text and --animate is an animation
        // whose job already has its copy of the text.
        if (c->animate_given) return run_animation_job(c->animation, software);
        return c->text_given ? run_text_render(c->batch, c->text, software) : run_render_batch(c->batch, software);
    };
}
