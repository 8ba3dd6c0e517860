// One stereogram of the batch, made on the calling thread's own machine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch_input.h"
#include "batch_runner.h"
#include "classic/depth_settings.h"
#include "conversions/options.h"

struct BatchSettings {
    std::string working_directory;  // the host's, for the DOS drives
    std::string output_directory;
    PngReading reading = PngReading::automatic;
    bool png_output = false;
    int scale = 1;
    std::optional<DepthSettings> conditions;  // from --conditions; else each source's own
    bool mono = false;
    bool no_marks = false;
};

// A fresh machine whose DOS drives and current directory are the host's.
void start_machine(const std::string& working_directory);

// Where the input's stereogram goes: a plane set's base, or a PNG file.
std::string output_path(const BatchInput& input, const BatchSettings& settings);

JobReport make_one_stereogram(const BatchInput& input, const BatchSettings& settings);

// The conditions of a ".RDS" file; `error` says why they could not be read.
std::optional<DepthSettings> read_conditions_file(const std::string& path, std::string& error);
