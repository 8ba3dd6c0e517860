/*
 * Registers the planes command: its help, its reading flags, a check of its two operands and the
 * conversion it starts. Parsing fills the shared Options, then the check looks at them, and run
 * passes them on only if the check returned an empty string.
 */
#include "commands.h"
#include "jobs/conversion_jobs.h"

namespace {

// manual_page.cpp reads these indents: 2 for usage, 6 for prose, 8 for options and examples. A
// line that fits none of them makes it fail.
const char* const help = R"(  planes IN OUT_BASE [--depth | --indexed]
      A picture file into a plane set (OUT_BASE.B1, .R1, .G1 and .E1): PNG,
      JPEG, WebP, or netpbm's PGM, PPM and PAM (8 or 16 bits, any maxval),
      told apart by their content; IN "-" reads standard input. Pictures of up
      to 8192 dots a side are read; one of another size than 640x400 is scaled
      to fit, keeping its shape, centred on black.

      A grey depth map (brighter is nearer) becomes the 16 depth levels,
      level = round(grey x 15 / 255), drawn in the palette index of that level
      (index = level, the default layer order); a picture whose colours all
      are colours of the normal palette keeps their indices. By default a
      picture made only of normal-palette colours is taken as indexed, any
      other as a depth map (a colour picture by its brightness), with a note
      where that may not be what was meant.
        --depth     take the picture as a depth map (e.g. a black and white
                    map, whose colours are also palette colours)
        --indexed   take the colours as palette indices (others: the nearest)
      Examples:
        dotweave-convert planes depth.png DEPTH
        dotweave-convert planes --depth bw.png BW
        pngtopam depth.png | dotweave-convert planes - DEPTH
)";

}  // namespace

void add_planes_command(CommandLine& line) {
    // Held by both closures below, because run is called after the CommandLine itself is gone.
    std::shared_ptr<Options> options = line.options;
    CommandEntry& command = add_command(line, "planes", options->operands, help);
    add_reading_flags(command.app, options->reading);
    command.check = [options] {
        // Words after "--" have been added by now, so they count too.
        if (options->operands.size() != 2) return std::string("planes takes a picture file and a base name");
        if (options->operands[1] == "-") return std::string("a plane set cannot go to standard output (-)");
        return std::string();
    };
    command.run = [options] { return run_planes_conversion(*options); };
}
