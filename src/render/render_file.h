// A stereogram of a depth map file into a picture file: the whole engine behind
// `dotweave-convert render`. The output is written under a temporary name in its folder and
// renamed into place, so a failure leaves nothing half-written; "-" is standard output.
#pragma once

#include <string>

#include "render/render_settings.h"

struct RenderResult {
    int exit_code = 0;             // 0 made, 1 a file could not be read or written, 2 bad settings
    std::string error;             // names the file or the option at fault
    bool output_failed = false;    // the error is the output's
    std::string note;              // something worth knowing about a picture made all the same
};

// `software` goes into the picture's "Software" text; the settings into its "Comment".
RenderResult render_file(const std::string& depth_path, const std::string& output_path, const RenderSettings& settings,
                         const std::string& software);
