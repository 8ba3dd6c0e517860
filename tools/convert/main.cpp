// dotweave-convert: PNG files and plane sets, and stereograms in batch.
#include <cstdio>
#include <string>
#include <vector>

#include "convert/batch.h"
#include "convert/conversions.h"
#include "help_text.h"
#include "convert/messages.h"
#include "convert/options.h"

namespace {

constexpr int exit_bad_usage = 2;

int run(const Options& options) {
    switch (options.command) {
        case Command::planes: return run_planes_conversion(options);
        case Command::png: return run_png_conversion(options);
        case Command::stereogram: return run_stereogram_batch(options);
        case Command::none: break;
    }
    // Reached for Command::none, where there is nothing to run; the exit code is then that of bad
    // usage.
    return exit_bad_usage;
}

}  // namespace

int main(int argc, char** argv) {
    // The program's own name, argv[0], is left out.
    ParsedOptions parsed = parse_options(std::vector<std::string>(argv + 1, argv + argc));
    // Errors come before the flags, so a command line with an error fails even when it also asks
    // for --help or --version; and help wins over version when both are given.
    if (!parsed.error.empty()) {
        tell(parsed.error + " (see dotweave-convert --help)");
        return exit_bad_usage;
    }
    if (parsed.options.help) {
        std::fputs(help_text, stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("dotweave-convert %s\n", DOTWEAVE_VERSION);
        return 0;
    }
    return run(parsed.options);
}
