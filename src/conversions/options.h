// What the companion's first commands (planes, png, stereogram) are given on the command line.
#pragma once

#include <string>
#include <vector>

// How a PNG picture becomes a source picture.
enum class PngReading { automatic, depth, indexed };

struct Options {
    std::vector<std::string> operands;
    PngReading reading = PngReading::automatic;
    int scale = 1;                 // whole-factor enlargement of written PNG files
    std::string output_directory;  // stereogram: -o
    std::string conditions_file;   // stereogram: one ".RDS" file for every input
    bool png_output = false;
    bool mono = false;
    bool no_marks = false;
    int jobs = 0;  // 0: one worker per core
};

constexpr int max_scale = 16;
constexpr int max_jobs = 256;
