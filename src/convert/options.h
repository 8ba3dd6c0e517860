// The command line of dotweave-convert: a command, its operands and options.
#pragma once

#include <string>
#include <vector>

enum class Command { none, planes, png, stereogram };

// How a PNG picture becomes a source picture.
enum class PngReading { automatic, depth, indexed };

struct Options {
    Command command = Command::none;
    bool help = false;
    bool version = false;
    std::vector<std::string> operands;
    PngReading reading = PngReading::automatic;
    int scale = 1;                    // whole-factor enlargement of written PNG files
    std::string output_directory;     // stereogram: -o
    std::string conditions_file;      // stereogram: one ".RDS" file for every input
    bool png_output = false;
    bool mono = false;
    bool no_marks = false;
    int jobs = 0;                     // 0: one worker per core
};

// `error` is empty when the command line was good; otherwise it says what is wrong.
struct ParsedOptions {
    Options options;
    std::string error;
};

ParsedOptions parse_options(const std::vector<std::string>& arguments);

constexpr int max_scale = 16;
constexpr int max_jobs = 256;
