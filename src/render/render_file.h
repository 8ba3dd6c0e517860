// A stereogram of a depth map file into a picture file: the whole engine behind
// `dotweave-convert render`. The output is written under a temporary name in its folder and
// renamed into place, so a failure leaves nothing half-written; "-" is standard output.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "render/file_rows.h"
#include "render/render_settings.h"

struct RenderResult {
    int exit_code = 0;           // 0 made, 1 a file could not be read or written, 2 bad settings
    std::string error;           // names the file or the option at fault
    bool output_failed = false;  // the error is the output's
    std::string note;            // something worth knowing about a picture made all the same
};

// `software` goes into the picture's "Software" text; the settings into its "Comment".
RenderResult render_file(const std::string& depth_path, const std::string& output_path, const RenderSettings& settings,
                         const std::string& software);

// Depth row `y` of a map at the picture's size (settings.width x settings.height): width
// depths, 0 far to 65535 near. Called from any thread, for rows in any order.
using DepthRowMaker = std::function<void(int y, uint16_t* depth)>;

// As render_file, from rows made as they are needed rather than read: `name` stands for the
// map in messages.
RenderResult render_made_rows(const DepthRowMaker& rows, const std::string& name, const std::string& output_path,
                              const RenderSettings& settings, const std::string& software);

// As render_file, into `stream` (which stays the caller's) as a file of `format`.
RenderResult render_stream(const std::string& depth_path, std::FILE* stream, FileFormat format,
                           const RenderSettings& settings, const std::string& software);
