// What each command adds to dotweave-convert's command line (CLI11 reads it).
//
// A command is one function in a file of its own, listed in commands.h: it calls add_command,
// binds its options to a record of its own, and sets the entry's `check` and `run`.
#pragma once

#include <CLI/CLI.hpp>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "conversions/options.h"
#include "jobs/messages.h"

struct CommandEntry {
    CLI::App* app = nullptr;
    // Its part of --help: first the line "  NAME OPERANDS...", then what it does and its options.
    std::string help;
    // What is wrong with the operands and options taken together, "" when nothing is; only
    // called when every option has been read.
    std::function<std::string()> check;
    std::function<int()> run;
    std::vector<std::string>* operands = nullptr;
};

struct CommandLine {
    CLI::App app;
    std::deque<CommandEntry> commands;  // a deque: an entry stays where it is while others are added
    std::shared_ptr<Options> options = std::make_shared<Options>();  // planes, png, stereogram
    bool help = false;
    bool version = false;
    bool quiet = false;
    bool verbose = false;
};

// The options every command line has, before any command is added.
void prepare_command_line(CommandLine& line);

// A new command taking every word that is not an option as an operand, with -h, --help,
// --version, -q and -v.
CommandEntry& add_command(CommandLine& line, const std::string& name, std::vector<std::string>& operands,
                          std::string help);

// An option without a value; `set` gives an error text, or "" when the flag is taken.
void add_flag(CLI::App* app, const std::string& names, std::function<std::string()> set);
// An option whose value is a whole number from low to high.
void add_whole_number(CLI::App* app, const std::string& names, int low, int high, int& out);
// The values of options, read one way for every command: a whole number (digits, a sign
// allowed), and two of them with `between` between ("1920x1080", "80,120"). Nullopt when
// the text is not that.
std::optional<int> whole_of(std::string_view text);
std::optional<std::pair<int, int>> pair_of(std::string_view text, char between);
// An option whose value is any text.
void add_text(CLI::App* app, const std::string& names, std::string& out);

// --depth and --indexed, which choose how PNG inputs are read.
void add_reading_flags(CLI::App* app, PngReading& reading);
