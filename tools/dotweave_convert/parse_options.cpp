#include "parse_options.h"

#include <algorithm>

#include "command_line.h"
#include "commands.h"
#include "help_text.h"

namespace {

const CommandEntry* chosen_command(const CommandLine& line) {
    for (const CommandEntry& entry : line.commands) {
        if (entry.app->parsed()) return &entry;
    }
    return nullptr;
}

// "--name=value" and "-xyz" are called by "--name" and "-x".
std::string option_called(const std::string& word) {
    if (word.rfind("--", 0) == 0) return word.substr(0, word.find('='));
    return word.substr(0, 2);
}

bool has_option(const CommandEntry& entry, const std::string& called) {
    return entry.app->get_option_no_throw(called) != nullptr;
}

// Letters to add, drop or change to make one word the other.
std::size_t edit_distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// "; did you mean '--size'?" for a long option a letter or two away from one the command
// (or, before a command, any command) has; "" when none is that near.
std::string suggestion(const CommandLine& line, const CommandEntry* chosen, const std::string& called) {
    if (called.rfind("--", 0) != 0) return {};
    std::string best;
    std::size_t best_distance = 3;
    auto consider = [&](const CLI::App& app) {
        for (const CLI::Option* option : app.get_options()) {
            for (const std::string& name : option->get_lnames()) {
                std::size_t distance = edit_distance(called, "--" + name);
                if (distance < best_distance) best_distance = distance, best = "--" + name;
            }
        }
    };
    consider(line.app);
    if (chosen) consider(*chosen->app);
    else
        for (const CommandEntry& entry : line.commands) consider(*entry.app);
    return best.empty() ? std::string() : "; did you mean '" + best + "'?";
}

// The first word nobody took: an unknown command, or an option in the wrong place or unknown.
std::string leftover_error(const CommandLine& line, const CommandEntry* chosen, const std::string& word) {
    if (word.empty() || word[0] != '-' || word == "-") {
        return chosen ? "unexpected '" + word + "'" : "unknown command '" + word + "'";
    }
    std::string called = option_called(word);
    bool elsewhere = std::any_of(line.commands.begin(), line.commands.end(),
                                 [&](const CommandEntry& entry) { return has_option(entry, called); });
    if (!elsewhere) return "unknown option '" + called + "'" + suggestion(line, chosen, called);
    if (!chosen) return "option '" + called + "' must come after the command";
    return "option '" + called + "' does not belong to the command '" + chosen->app->get_name() + "'";
}

// Words before the command are the main line's leftovers, words after it the command's.
std::string leftovers_error(const CommandLine& line, const CommandEntry* chosen) {
    for (const std::string& word : line.app.remaining()) return leftover_error(line, nullptr, word);
    if (!chosen) return {};
    for (const std::string& word : chosen->app->remaining()) return leftover_error(line, chosen, word);
    return {};
}

// CLI11's own text for a value missing is "NAME: 1 required TEXT missing" and the like.
std::string parse_error_text(const CLI::ParseError& error) {
    std::string text = error.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        std::size_t colon = text.find(':');
        if (colon != std::string::npos) return "option '" + text.substr(0, colon) + "' needs a value";
    }
    return text;
}

// Everything after the first "--" is an operand, whatever it looks like.
struct SplitArguments {
    std::vector<std::string> parsed;  // in CLI11's order: last word first
    std::vector<std::string> operands;
};

SplitArguments split_arguments(const std::vector<std::string>& arguments) {
    auto end_of_options = std::find(arguments.begin(), arguments.end(), "--");
    SplitArguments split;
    split.parsed.assign(std::make_reverse_iterator(end_of_options), arguments.rend());
    if (end_of_options != arguments.end()) split.operands.assign(end_of_options + 1, arguments.end());
    return split;
}

void read_command_line(CommandLine& line, const std::vector<std::string>& arguments, ParsedOptions& parsed) {
    SplitArguments split = split_arguments(arguments);
    try {
        line.app.parse(split.parsed);
    } catch (const CLI::ParseError& error) {
        parsed.error = parse_error_text(error);
        return;
    }
    const CommandEntry* chosen = chosen_command(line);
    parsed.error = leftovers_error(line, chosen);
    if (chosen) {
        parsed.command = chosen->app->get_name();
        chosen->operands->insert(chosen->operands->end(), split.operands.begin(), split.operands.end());
    }
    parsed.help = line.help;
    parsed.version = line.version;
    parsed.verbosity = line.quiet ? Verbosity::quiet : line.verbose ? Verbosity::verbose : Verbosity::normal;
    parsed.help_text = chosen ? command_help_text(chosen->help) : whole_help_text(line.commands);
    if (!parsed.error.empty() || parsed.help || parsed.version) return;
    if (!chosen) {
        parsed.error = split.operands.empty() ? "no command given" : "unknown command '" + split.operands[0] + "'";
        return;
    }
    parsed.error = chosen->check();
    if (parsed.error.empty()) parsed.run = chosen->run;
}

// The command a line starts with, when no other word before "--" names a command.
const CommandMaker* sole_command(const std::vector<std::string>& arguments) {
    auto is_command = [](const std::string& word, const CommandMaker& maker) { return word == maker.name; };
    if (arguments.empty()) return nullptr;
    const CommandMaker* found = nullptr;
    for (const CommandMaker& maker : command_makers) {
        if (is_command(arguments[0], maker)) found = &maker;
    }
    if (!found) return nullptr;
    auto end_of_options = std::find(arguments.begin(), arguments.end(), "--");
    for (auto word = arguments.begin() + 1; word != end_of_options; ++word) {
        for (const CommandMaker& maker : command_makers) {
            if (is_command(*word, maker)) return nullptr;
        }
    }
    return found;
}

ParsedOptions parse_with(const std::vector<std::string>& arguments, const CommandMaker* only) {
    CommandLine line;
    prepare_command_line(line);
    if (only) only->add(line);
    else add_all_commands(line);
    ParsedOptions parsed;
    read_command_line(line, arguments, parsed);
    parsed.options = *line.options;
    return parsed;
}

}  // namespace

// Making every command's options is most of what a short run spends before its work: a line
// that starts with a command and names no other is read with that command alone. Anything
// wrong with it is read again with all of them, whose options the messages may name.
ParsedOptions parse_options(const std::vector<std::string>& given) {
    // "help [COMMAND]" and "version", as other programs with commands take them.
    std::vector<std::string> arguments = given;
    if (!arguments.empty() && arguments[0] == "help") {
        arguments.erase(arguments.begin());
        arguments.push_back("--help");
    } else if (arguments.size() == 1 && arguments[0] == "version") {
        arguments[0] = "--version";
    }
    if (const CommandMaker* only = sole_command(arguments)) {
        ParsedOptions parsed = parse_with(arguments, only);
        if (parsed.error.empty()) return parsed;
    }
    return parse_with(arguments, nullptr);
}
