// `dotweave-convert render`: stereograms of depth maps into a file, or several into a
// folder, one after another (each uses every job itself).
#pragma once

#include <string>
#include <vector>

#include "render/render_settings.h"

struct RenderBatch {
    std::vector<std::string> inputs;
    std::string output;  // a file ("-": standard output), or a folder
    RenderSettings settings;
    bool fresh_seeds = true;  // each picture its own seed, unless --seed was given
    bool lossy = false;       // a .jpg output is written, not refused
};

// What is wrong with the batch as given, "" when nothing is (an exit code of 2).
std::string render_batch_problem(const RenderBatch& batch);

// 0 when every picture was written, 1 when any input failed (the others are still made),
// 2 when the inputs' outputs would clash.
int run_render_batch(const RenderBatch& batch, const std::string& software);

// The picture a depth map makes in a folder: its name without extension, ".png" (standard
// input's is "standard-input.png").
std::string render_output_name(const std::string& input);
