/*
 * Registers the png command, which turns a plane set into a PNG file, with --scale as its one
 * option of its own. The values land in the shared Options, which the closures keep alive until
 * run is called.
 */
#include "commands.h"
#include "jobs/conversion_jobs.h"

namespace {

const char* const help = R"(  png IN_BASE OUT.png [--scale N]
      A plane set (its base, or its .B1 file) into a 16-colour PNG file in the
      normal palette, 640x400 dots each as large as the scale; OUT.png "-"
      writes it to standard output.
        --scale N   every dot N x N (1 to 16)
      Examples:
        dotweave-convert png samples/SCENE scene.png --scale 2
        dotweave-convert png OUT - | display -
)";

}  // namespace

void add_png_command(CommandLine& line) {
    std::shared_ptr<Options> options = line.options;
    CommandEntry& command = add_command(line, "png", options->operands, help);
    add_whole_number(command.app, "--scale", 1, max_scale, options->scale);
    command.check = [options] {
        if (options->operands.size() != 2) return std::string("png takes a base name and a PNG file");
        // Only the input is refused as "-": a plane set is several files, while the single PNG can
        // go to standard output.
        if (options->operands[0] == "-") return std::string("a plane set cannot come from standard input (-)");
        return std::string();
    };
    command.run = [options] { return run_png_conversion(*options); };
}
