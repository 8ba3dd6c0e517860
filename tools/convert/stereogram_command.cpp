/*
 * Puts the stereogram command on the command line and ties its options to the Options record that
 * the line shares with other commands. Reading the words fills that record, check then judges it
 * as a whole, and run hands it to the batch.
 */
#include "commands.h"
#include "convert/batch.h"

namespace {

const char* const help = R"(  stereogram [OPTIONS] INPUT... -o OUTDIR
      Stereograms of plane sets (a base, or its .B1 file) and PNG files, each
      written into OUTDIR under its input's name: a plane set, or NAME.png.
      The creation conditions are those of the .RDS file beside each input
      (BASE.RDS, any case), or the defaults where there is none.
        -o, --output OUTDIR    where the stereograms go (made if missing)
        --png                  write PNG files instead of plane sets
        --scale N              with --png: every dot N x N
        --conditions FILE.RDS  these conditions for every input
        --mono                 black and white dots
        --no-marks             no assist marks
        --depth, --indexed     how PNG inputs are read, as for planes; a depth
                               map's levels take the layer order in force
        -j, --jobs N           pictures made at once (default: one per core)
      An input that fails is reported and skipped; the others are still made.
)";

// Gives the first problem found, or an empty string when there is none. These rules involve words
// that may come in any order, so they can only be judged after all have been read.
std::string check_stereogram(const Options& o) {
    if (o.operands.empty()) return "stereogram needs at least one input";
    if (o.output_directory.empty()) return "stereogram needs an output folder (-o DIR)";
    // Only a scale other than 1 is refused, so --scale 1 passes without --png.
    if (o.scale != 1 && !o.png_output) return "--scale needs --png";
    return {};
}

}  // namespace

void add_stereogram_command(CommandLine& line) {
    // The callbacks below copy this pointer and so keep the record alive; the options bound by
    // plain reference, such as the scale, rely on that.
    std::shared_ptr<Options> options = line.options;
    CommandEntry& command = add_command(line, "stereogram", options->operands, help);
    CLI::App* app = command.app;
    add_text(app, "-o,--output", options->output_directory);
    // The comma sets the field first and then gives the empty string, which tells add_flag that
    // the flag was taken.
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
