/*
 * Adds the depth command, which writes text as a depth map. Its options go to a record made here,
 * not to the Options shared through the command line. While words are read, each value is checked
 * by itself; check then looks for stray operands, a missing text and an unusable output, and run
 * passes the record on.
 */
#include "commands.h"
#include "jobs/text_depth_job.h"

namespace {

// The grey of a level is the level x 17, so level 1 is 17 and level 15 is 255, full white.
const char* const help = R"(  depth --text TEXT -o DEPTH.png [--size WxH] [--level N] [--lines]
      A depth map of text, for render or stereogram: the text (UTF-8) in the
      program's own 16-dot fonts, half-width ASCII and kana and full-width JIS
      X 0208 kanji and kana, scaled up to fill the picture, at depth level N
      over the far plane. A line feed in TEXT starts a new line. Characters
      the fonts do not have are named (U+1F600) and nothing is written.
        --text TEXT     what to write
        -o, --output FILE  the depth map (grey = level x 17): .png, .pam,
                           .pgm, .ppm, .pnm or .jpg as its name says
        --size WxH      its size (default 1920x1080; at most 16384 a side)
        --level N       the text's depth level, 1 (far) to 15 (near; default)
        --lines         break the text onto as many lines as make it largest
                        (at spaces, and between Japanese characters)
      Examples:
        dotweave-convert depth --text "Hello" --size 640x400 -o hello.png
        dotweave-convert stereogram hello.png --depth -o out
)";

std::string take_size(const std::string& value, TextDepthOptions& options) {
    auto size = pair_of(value, 'x');
    // A text that is not a pair becomes 0 by 0 and so falls under the same refusal as a size out
    // of range: "1920" fails this way. The options change only when both sides are good.
    auto [width, height] = size.value_or(std::pair{0, 0});
    if (width < 1 || height < 1 || width > max_depth_side || height > max_depth_side) {
        return "--size must be WIDTHxHEIGHT, each 1 to " + std::to_string(max_depth_side) + ", not '" + value + "'";
    }
    options.width = width;
    options.height = height;
    return {};
}

std::string check_depth(const TextDepthOptions& options, const std::vector<std::string>& operands, bool text_given) {
    // add_command collects every word that is not an option, and this command takes none, so the
    // first one is named as the problem.
    if (!operands.empty()) return "unexpected '" + operands.front() + "'";
    if (!text_given) return "depth needs a text (--text TEXT)";
    if (options.output.empty()) return "depth needs an output file (-o FILE)";
    if (options.output == "-") return "depth's map cannot go to standard output (-o -)";
    return {};
}

}  // namespace

void add_depth_command(CommandLine& line) {
    auto options = std::make_shared<TextDepthOptions>();
    // add_command keeps only a reference and a pointer to this list; the copy held by check is
    // what keeps it alive after this function returns.
    auto operands = std::make_shared<std::vector<std::string>>();
    CommandEntry& command = add_command(line, "depth", *operands, help);
    CLI::App* app = command.app;
    CLI::Option* text = app->add_option("--text", options->text);
    add_text(app, "-o,--output", options->output);
    app->add_option_function<std::string>("--size", [options](const std::string& value) {
        std::string error = take_size(value, *options);
        if (!error.empty()) throw CLI::ValidationError(error);
    });
    add_whole_number(app, "--level", 1, 15, options->level);
    add_flag(app, "--lines", [options] { return options->lines = true, std::string(); });
    // Counting the option tells a --text that was not given from one given with an empty value,
    // which passes this check.
    command.check = [options, operands, text] { return check_depth(*options, *operands, text->count() > 0); };
    command.run = [options] { return run_text_depth(*options); };
}
