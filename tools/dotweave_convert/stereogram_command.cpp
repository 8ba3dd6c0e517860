/*
 * Puts the "stereogram" command on the command line and hands the accepted options to
 * run_stereogram_batch. Unlike a command with options of its own, it fills the Options object that
 * the command line already holds, operands included, so nothing has to be moved between parsing
 * and running. The check callback tests the options against each other, first the needed ones and
 * then the use of standard input and output, and returns the first message that applies or an
 * empty string.
 */
#include <algorithm>

#include "commands.h"
#include "jobs/batch.h"

namespace {

// The figures here are literal text, so a new max_scale or max_jobs does not change them.
const char* const help = R"(  stereogram [OPTIONS] INPUT... -o OUTDIR
      Stereograms made as the PC-98 program makes them, dot for dot, of plane
      sets (a base, or its .B1 file) and picture files (read as by planes, up
      to 8192 dots a side), each written into OUTDIR under its input's name:
      a plane set, or NAME.png. One input, "-" for standard input, goes to
      standard output with -o - --png.
      The creation conditions are those of the .RDS file beside each input
      (BASE.RDS, any case), or the defaults where there is none.
        -o, --output OUTDIR    where the stereograms go (made if missing)
        --png                  write PNG files instead of plane sets
        --scale N              with --png: every dot N x N (1 to 16)
        --conditions FILE.RDS  these conditions for every input
        --mono                 black and white dots
        --no-marks             no assist marks
        --depth, --indexed     how pictures are read, as for planes; a depth
                               map's levels take the layer order in force
        -j, --jobs N           pictures made at once (default: one per core);
                               a progress line shows on a terminal
      An input that fails is reported and skipped; the others are still made.
      Examples:
        dotweave-convert stereogram samples/*.B1 depth.png -o out --png
        dotweave-convert stereogram photo.png --mono --no-marks -o out
        dotweave-convert stereogram depth.pgm -o - --png | display -
)";

// "-" is standard input, "-o -" standard output: one stereogram, a PNG, from one input.
std::string check_standard_streams(const Options& o) {
    // Together the tests let "-" through only as the sole input and only with both -o - and --png.
    // A file input may still go to standard output: "depth.pgm -o - --png" passes, and without
    // --png it stops at the third message.
    bool from_input = std::find(o.operands.begin(), o.operands.end(), "-") != o.operands.end();
    bool to_output = o.output_directory == "-";
    if (from_input && o.operands.size() > 1) return "standard input (-) can only be the one input, not one of several";
    if (to_output && o.operands.size() > 1) return "standard output (-o -) takes one stereogram, not several";
    if (to_output && !o.png_output) return "a plane set cannot go to standard output: -o - needs --png";
    if (from_input && !to_output) return "the stereogram of standard input (-) goes to standard output: -o - --png";
    return {};
}

// The empty list is refused first, so the stream tests that follow can take "not more than one
// operand" to mean exactly one.
std::string check_stereogram(const Options& o) {
    if (o.operands.empty()) return "stereogram needs at least one input";
    if (o.output_directory.empty()) return "stereogram needs an output folder (-o DIR)";
    // Only a scale other than 1 is refused, so an explicit --scale 1 without --png passes.
    if (o.scale != 1 && !o.png_output) return "--scale needs --png";
    return check_standard_streams(o);
}

}  // namespace

void add_stereogram_command(CommandLine& line) {
    // A copy of the shared pointer, which the callbacks copy again, keeps the options alive after
    // this function returns.
    std::shared_ptr<Options> options = line.options;
    CommandEntry& command = add_command(line, "stereogram", options->operands, help);
    CLI::App* app = command.app;
    add_text(app, "-o,--output", options->output_directory);
    add_flag(app, "--png", [options] { return options->png_output = true, std::string(); });
    add_whole_number(app, "--scale", 1, max_scale, options->scale);
    add_text(app, "--conditions", options->conditions_file);
    add_flag(app, "--mono", [options] { return options->mono = true, std::string(); });
    add_flag(app, "--no-marks", [options] { return options->no_marks = true, std::string(); });
    add_reading_flags(app, options->reading);
    add_whole_number(app, "-j,--jobs", 1, max_jobs, options->jobs);
    command.check = [options] { return check_stereogram(*options); };
    command.run = [options] { return run_stereogram_batch(*options); };
}
