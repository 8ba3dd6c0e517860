// The studio's options as its page sends them: one `name=value` a line, each name one of
// render's options without its dashes (`input` names the depth map file, `guides` takes
// `top`, `bottom` or `inside`, a flag takes 1), so that a page and the command line can never mean
// two things by one name.
#pragma once

#include <string>

#include "render/render_settings.h"

struct StudioOptions {
    RenderSettings settings;
    std::string depth;  // the depth map's file, unless `text` is given
    std::string text;   // UTF-8
    int level = 15;
    bool lines = false;
};

// "" when every line was taken, else what is wrong with the first that was not.
std::string read_studio_options(const std::string& lines, StudioOptions& options);
