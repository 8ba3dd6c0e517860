/*
 * Puts the help together from the commands' own parts, framed by an introduction and the shared
 * options. The whole help joins all parts in the order of the list; the help of one command leaves
 * out the introduction.
 */
#include "help_text.h"

namespace {

const char* const introduction = R"(Usage: dotweave-convert COMMAND [OPTIONS] ARGUMENTS

Converts between picture files (PNG, JPEG, WebP, PGM, PPM, PAM) and Dotweave's
plane picture sets (BASE.B1, BASE.R1, BASE.G1, BASE.E1), and makes random-dot
stereograms in batch with the same generator as dotweave, dot for dot. Renders
single-image stereograms of any size from depth maps, reveals the depth map
hidden in any stereogram, and writes text as a depth map.

Commands:
)";

// The line feed right after the opening bracket belongs to the text and leaves a blank line after
// the command's part.
const char* const shared_options = R"(
Options of every command:
  -h, --help     this help (after a command: that command's part alone)
  --version      the version
  -q, --quiet    only errors: no progress line, no notes
  -v, --verbose  also name each file as it is written

Exit codes: 0 done, 1 an input could not be read or an output not written,
2 bad usage.
)";

}  // namespace

std::string whole_help_text(const std::deque<CommandEntry>& commands) {
    std::string text = introduction;
    for (std::size_t i = 0; i < commands.size(); ++i) text += (i ? "\n" : "") + commands[i].help;
    return text + shared_options;
}

std::string command_help_text(const std::string& command_help) {
    // Drops the indent so that the part's first line completes the usage line: "  depth --text"
    // becomes "Usage: dotweave-convert depth --text".
    std::size_t name = command_help.find_first_not_of(' ');
    return "Usage: dotweave-convert " + command_help.substr(name == std::string::npos ? 0 : name) + shared_options;
}

const char* shared_options_text() { return shared_options; }
