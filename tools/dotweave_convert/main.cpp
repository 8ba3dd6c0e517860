// dotweave-convert: PNG files and plane sets, and stereograms in batch.
#include <cstdio>
#include <string>
#include <vector>

#include "jobs/messages.h"
#include "parse_options.h"
#include "platform/host/memory_exhausted.h"

namespace {
constexpr int exit_bad_usage = 2;
}  // namespace

int main(int argc, char** argv) {
    end_when_memory_runs_out("dotweave-convert: not enough memory\n");
    ParsedOptions parsed = parse_options(std::vector<std::string>(argv + 1, argv + argc));
    // The error is tested first because help and version are still filled in for a line with a
    // wrong word in it; such a line must end with exit code 2, not with the help and 0.
    if (!parsed.error.empty()) {
        report_problem(parsed.error + " (see dotweave-convert --help)");
        return exit_bad_usage;
    }
    if (parsed.help) {
        std::fputs(parsed.help_text.c_str(), stdout);
        return 0;
    }
    if (parsed.version) {
        std::printf("dotweave-convert %s\n", DOTWEAVE_VERSION);
        return 0;
    }
    set_verbosity(parsed.verbosity);
    // run is set only when there was no error, help or version, so the returns above keep an empty
    // std::function from being called here.
    return parsed.run();
}
