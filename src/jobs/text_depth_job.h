// `depth --text`: text as a depth map.
#pragma once

#include <string>

struct TextDepthOptions {
    std::string text;    // UTF-8
    std::string output;  // a picture file as its extension says
    int width = 1920;
    int height = 1080;
    int level = 15;      // of the text; the background is level 0, the far plane
    bool lines = false;  // wrapped onto as many lines as make it largest
};

constexpr int max_depth_side = 16384;

// The exit code: 0 written, 1 when the text cannot be drawn (told why) or the file not written.
int run_text_depth(const TextDepthOptions& options);
