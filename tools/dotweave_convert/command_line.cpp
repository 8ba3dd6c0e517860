/*
 * Builds the parts of the command line that commands share, on top of CLI11. The helpers bind an
 * option to a variable or a setter and turn a returned error text into a CLI11 validation error.
 * prepare_command_line comes first, then add_command for each command, because a subcommand takes
 * over the parent's option defaults when it is made. References handed in are kept until the words
 * are read, so what they refer to must live that long.
 */
#include "command_line.h"

#include <charconv>

namespace {

// The name an option is called by in messages: its long name, else its letter.
std::string shown_name(const std::string& names) {
    std::string shown;
    // Goes through the names between commas: for "-o,--output" it keeps "-o", then returns
    // "--output". After the last name, begin is one past the size, which ends the loop.
    for (std::size_t begin = 0; begin <= names.size();) {
        std::size_t end = std::min(names.find(',', begin), names.size());
        std::string name = names.substr(begin, end - begin);
        if (name.rfind("--", 0) == 0) return name;
        if (shown.empty()) shown = name;
        begin = end + 1;
    }
    return shown;
}

std::string whole_number(const std::string& value, int low, int high, int& out, const std::string& what) {
    // A text that is no number and a number out of range get the same message, and out then keeps
    // its former value.
    std::optional<int> number = whole_of(value);
    if (!number || *number < low || *number > high) {
        return what + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
               ", not '" + value + "'";
    }
    out = *number;
    return {};
}

std::string set_reading(PngReading& reading, PngReading wanted) {
    // The same flag twice is accepted; only the other one after it is refused.
    if (reading != PngReading::automatic && reading != wanted) return "--depth and --indexed cannot be given together";
    reading = wanted;
    return {};
}

// -q and -v say less or more than usual; both at once mean nothing.
std::string set_verbosity(bool& chosen, const bool& other) {
    // Each flag is checked against the other, so the pair is refused in either order.
    if (other) return "-q and -v cannot be given together";
    chosen = true;
    return {};
}

void add_common_flags(CLI::App* app, CommandLine& line) {
    add_flag(app, "-h,--help", [&line] { return line.help = true, std::string(); });
    add_flag(app, "--version", [&line] { return line.version = true, std::string(); });
    add_flag(app, "-q,--quiet", [&line] { return set_verbosity(line.quiet, line.verbose); });
    add_flag(app, "-v,--verbose", [&line] { return set_verbosity(line.verbose, line.quiet); });
}

}  // namespace

std::optional<int> whole_of(std::string_view text) {
    int number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must take up the whole text: "12a" stops early and is refused, as are an empty
    // text and a number too large for int.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::optional<std::pair<int, int>> pair_of(std::string_view text, char between) {
    std::size_t at = text.find(between);
    if (at == std::string_view::npos) return std::nullopt;
    // The text is split at the first separator only, so "1x2x3" fails on its second half, "2x3".
    // With 'x' between, "0x10" is the pair 0 and 10, not a hexadecimal number.
    std::optional<int> first = whole_of(text.substr(0, at)), second = whole_of(text.substr(at + 1));
    if (!first || !second) return std::nullopt;
    return std::pair{*first, *second};
}

// CLI11 tells of errors by exceptions; they stay inside the command line (parse_options).
void add_flag(CLI::App* app, const std::string& names, std::function<std::string()> set) {
    std::string shown = shown_name(names);
    CLI::callback_t take = [shown, set](const CLI::results_t& results) {
        // A flag given plainly reads as "true"; "--png=true" passes for it, which is harmless.
        for (const std::string& result : results) {
            if (result != "true") throw CLI::ValidationError("option '" + shown + "' takes no value");
        }
        // Runs once for the option, however many results it was given.
        std::string error = set();
        if (!error.empty()) throw CLI::ValidationError(error);
        return true;
    };
    CLI::Option* option = app->add_option(names, take, "", false);
    option->expected(0);
    // TakeAll overrides the TakeLast default, so the check above sees every result and not just
    // the last.
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

void add_whole_number(CLI::App* app, const std::string& names, int low, int high, int& out) {
    std::string shown = shown_name(names);
    app->add_option_function<std::string>(names, [shown, low, high, &out](const std::string& value) {
        std::string error = whole_number(value, low, high, out, shown);
        if (!error.empty()) throw CLI::ValidationError(error);
    });
}

void add_text(CLI::App* app, const std::string& names, std::string& out) { app->add_option(names, out); }

void add_reading_flags(CLI::App* app, PngReading& reading) {
    add_flag(app, "--depth", [&reading] { return set_reading(reading, PngReading::depth); });
    add_flag(app, "--indexed", [&reading] { return set_reading(reading, PngReading::indexed); });
}

CommandEntry& add_command(CommandLine& line, const std::string& name, std::vector<std::string>& operands,
                          std::string help) {
    CommandEntry entry;
    entry.app = line.app.add_subcommand(name);
    // Removes CLI11's built-in help flag; its names would otherwise clash with the -h,--help added
    // below.
    entry.app->set_help_flag();
    entry.app->allow_extras();
    entry.app->add_option("operands", operands);
    // These write to the same fields as the flags before the command, so -q works in either place,
    // and -q before with -v after is still refused.
    add_common_flags(entry.app, line);
    entry.operands = &operands;
    entry.help = std::move(help);
    // A command without rules of its own passes. There is no such default for run: the caller must
    // set it, since calling an empty std::function throws.
    entry.check = [] { return std::string(); };
    line.commands.push_back(std::move(entry));
    return line.commands.back();
}

void prepare_command_line(CommandLine& line) {
    line.app.set_help_flag();
    line.app.allow_extras();
    // No command at all is accepted here, which lets --help or --version stand alone.
    line.app.require_subcommand(0, 1);
    // An option given twice: the last one counts.
    line.app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    add_common_flags(&line.app, line);
}
