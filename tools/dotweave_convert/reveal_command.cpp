/*
 * Puts the "reveal" command on the command line and hands the work itself to run_reveal. Parsing
 * fills a shared RevealOptions and a separate list of operands; the check callback then judges
 * what no single option can, and the run callback moves the one operand into the options. Errors
 * found here travel as strings, an empty one meaning success. The check has to pass before the
 * run, which takes the first operand without testing that there is one.
 */
#include "commands.h"
#include "jobs/reveal_job.h"
#include "jobs/stereogram_reading.h"

namespace {

// The limits and defaults are literal text, not built from max_stereogram_side or max_jobs, so a
// change to those constants has to be carried over here by hand.
const char* const help = R"(  reveal STEREOGRAM -o DEPTH.png [OPTIONS]
      The depth map hidden in a single-image stereogram, nearer brighter: for
      each dot, the separation at which the picture best repeats around it.
      Reads plane sets (a base, or its .B1 file) and PNG, JPEG, WebP, PBM, PGM,
      PPM and PAM files of up to 32768 dots a side and 16384x16384 dots in
      all, "-" standard input; any random-dot or pattern stereogram, scaled,
      stored lossily or turned by up to 2 degrees. The PC-98 program's
      stereograms are recognised and give back its 16 levels (grey = level x
      17). Where nothing repeats (not a stereogram, or a picture narrower than
      two far separations) it says so and the map is flat. When few dots
      repeat clearly, or the picture is a pattern that tiles down as well, it
      says it is unsure and, having written the map, exits with code 3.
        -o, --output FILE        the depth map: .png, .pam, .pgm, .ppm or .pnm
                                 as its name says; - for a PNG on standard
                                 output
        --lossy                  let FILE be a .jpg
        --separation NEAR,FAR    the near and far planes' separations in dots,
                                 as given to render (a few per cent out is
                                 searched around): depth then follows render's
                                 formula; else depth spreads over the range found
        --view                   instead, how unlike the stereogram is to its
                                 copy shifted by the far separation: the hidden
                                 shapes white on black, without free-viewing
        --classic                the stereogram links left to right (render
                                 --classic); the PC-98 program's are told
                                 apart by themselves
        --cross                  the stereogram is made for crossed eyes
        -j, --jobs N             threads (default: one per processor it may use)
      Examples:
        dotweave-convert reveal out/DISC -o disc-depth.png
        dotweave-convert reveal wallpaper.png --separation 96,120 -o depth.png
        dotweave-convert reveal wallpaper.png --view -o view.png
        dotweave-convert render depth.pgm -o - | dotweave-convert reveal - -o -
)";

// Returns the message for the user, or an empty string once out is set; on an error out keeps its
// old value. "96,120" gives near 96 and far 120, while "120,96" and "96,96" are both refused by
// near >= far.
std::string take_separations(const std::string& value, std::optional<SeparationRange>& out) {
    auto planes = pair_of(value, ',');
    if (!planes) return "--separation must be NEAR,FAR in dots, not '" + value + "'";
    auto [near, far] = *planes;
    if (near < 2 || near >= far || far > max_stereogram_side) {
        return "--separation needs 2 <= NEAR < FAR <= " + std::to_string(max_stereogram_side) + ", not '" + value + "'";
    }
    out = SeparationRange{static_cast<double>(near), static_cast<double>(far)};
    return {};
}

std::string check_reveal(const RevealOptions& options, const std::vector<std::string>& operands) {
    if (operands.size() != 1) return "reveal takes one stereogram";
    if (options.output.empty()) return "reveal needs an output file (-o FILE)";
    return {};
}

}  // namespace

void add_reveal_command(CommandLine& line) {
    // The callbacks stored below run after this function has returned, so they hold the options
    // and operands through copies of these shared pointers; references to locals would dangle.
    auto options = std::make_shared<RevealOptions>();
    auto operands = std::make_shared<std::vector<std::string>>();
    CommandEntry& command = add_command(line, "reveal", *operands, help);
    CLI::App* app = command.app;
    add_text(app, "-o,--output", options->output);
    app->add_option_function<std::string>("--separation", [options](const std::string& value) {
        std::string error = take_separations(value, options->separation);
        // This callback returns nothing, so the message leaves as an exception, which CLI11 treats
        // as a parse error.
        if (!error.empty()) throw CLI::ValidationError(error);
    });
    // The comma operator sets the flag first, then makes the empty string the callback's result.
    add_flag(app, "--view", [options] { return options->view = true, std::string(); });
    add_flag(app, "--classic", [options] { return options->classic = true, std::string(); });
    add_flag(app, "--cross", [options] { return options->cross = true, std::string(); });
    add_flag(app, "--lossy", [options] { return options->lossy = true, std::string(); });
    add_whole_number(app, "-j,--jobs", 1, max_jobs, options->jobs);
    command.check = [options, operands] { return check_reveal(*options, *operands); };
    command.run = [options, operands] {
        options->input = operands->front();
        return run_reveal(*options);
    };
}
