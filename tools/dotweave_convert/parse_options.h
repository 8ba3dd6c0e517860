// dotweave-convert's command line read into what it asks for.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "conversions/options.h"
#include "jobs/messages.h"

struct ParsedOptions {
    std::string error;  // empty when the command line was good; otherwise what is wrong
    bool help = false;
    bool version = false;
    std::string help_text;  // for --help: the whole, or after a command, that command's
    std::string command;    // the command's name; empty when none was given
    Verbosity verbosity = Verbosity::normal;
    Options options;           // what planes, png and stereogram were given
    std::function<int()> run;  // the command; its exit code
};

ParsedOptions parse_options(const std::vector<std::string>& arguments);
