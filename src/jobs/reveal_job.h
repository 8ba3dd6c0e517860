// `reveal`: a stereogram's hidden depth map, or a picture for the eyes that shows it.
#pragma once

#include <optional>
#include <string>

#include "reveal/separation_geometry.h"

struct RevealOptions {
    std::string input;                          // "-": standard input
    std::string output;                         // a picture file as its extension says; "-" standard output
    bool lossy = false;                         // a .jpg output is written, not refused
    std::optional<SeparationRange> separation;  // --separation NEAR,FAR
    bool view = false;                          // the stereogram blended with its copy one far separation on
    bool classic = false;                       // the stereogram links left to right
    bool cross = false;                         // made for crossed eyes
    int jobs = 0;                               // 0: every core
};

// The exit code: 0 written (a flat map, told, when nothing was found), 1 when the input could
// not be read or the output not written (or, with --view, there was nothing to line up), 2
// when the output is the input, 3 written but doubtful (few dots matched, or matched poorly, or
// a tiled pattern).
int run_reveal(const RevealOptions& options);
