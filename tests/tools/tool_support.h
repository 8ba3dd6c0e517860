// Running the companion programs, and the pictures their tests are made of.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "classic/depth_settings.h"

struct ToolResult {
    int exit_code = -1;
    std::string standard_error;
};

// The program run in `working_directory` with these arguments.
ToolResult run_tool(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& working_directory);
ToolResult run_convert(const std::vector<std::string>& arguments, const std::string& working_directory);
// A shell command line in `working_directory`, with "$CONVERT" naming dotweave-convert: for
// pipes. Its standard error is the whole line's.
ToolResult run_convert_shell(const std::string& command_line, const std::string& working_directory);

// A 640x400 page of colour indices, row by row.
using IndexPage = std::vector<uint8_t>;
IndexPage index_page(const std::function<int(int x, int y)>& index_at);

// The four plane files' contents (32000 bytes each) of a page, and back.
std::vector<std::string> planes_of(const IndexPage& page);
void write_plane_set(const std::string& base, const IndexPage& page);
// The set's page, or empty when a plane file is missing or not 32000 bytes.
IndexPage read_plane_set(const std::string& base);

// Page 1 as the generator builds it from `source` on page 0 under `settings`, in this process.
IndexPage generated_stereogram(const IndexPage& source, const DepthSettings& settings);

// What a PNG file's header says, read straight from its chunks.
struct PngFacts {
    bool readable = false;
    uint32_t width = 0;
    uint32_t height = 0;
    int bit_depth = 0;
    int colour_type = -1;
    std::vector<uint32_t> palette;  // 0xRRGGBB
};
PngFacts png_facts(const std::string& path);

// A grey PNG (0xRRGGBB pixels) at `path`.
void write_grey_png(const std::string& path, int width, int height, const std::function<int(int x, int y)>& grey_at);
// The normal palette as 8-bit colours.
std::vector<uint32_t> normal_palette_rgb();

std::vector<std::string> names_in(const std::string& directory);
