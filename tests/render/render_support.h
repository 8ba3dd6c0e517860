// Depth maps written for the tests, pictures read back, and the real program run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/render_settings.h"

// A PGM depth map of 8 bits (or 16 when `sixteen`) at `path`; depth_at gives 0..1.
void write_depth_map(const std::string& path, int width, int height,
                     const std::function<double(int x, int y)>& depth_at, bool sixteen = false);

// A cap of a sphere of radius 1000 dots about (320, 200), 180 dots across its rim and 1 deep
// at its top: its steepest slope (at the rim, 0.011 a dot) is well below what can hide a point.
double sphere_cap(int x, int y);

// s(z) = round((1 - mu z) E / (2 - mu z)), worked out apart from the engine.
int separation_of(double eye, double mu, double z);

// A picture read back through the picture reader, 8 bits a sample (the high byte of 16).
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> samples;

    const uint8_t* at(int x, int y) const { return &samples[(std::size_t(y) * width + x) * channels]; }
    bool same_dot(int x1, int y1, int x2, int y2) const;
};
Picture read_picture(const std::string& path);

// render_file in this process; fails the test when it does not succeed.
void render_or_fail(const std::string& depth, const std::string& output, const RenderSettings& settings);

struct ProgramOutcome {
    int exit_code = -1;
    std::string standard_error;
    std::string standard_output;
};
// dotweave-convert with these arguments, in `directory`.
ProgramOutcome run_convert_in(const std::string& directory, const std::vector<std::string>& arguments);

// The files in a folder, by name, sorted.
std::vector<std::string> files_in(const std::string& directory);
