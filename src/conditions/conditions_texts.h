// The texts of the creation-conditions window, built from the current conditions.
#pragma once

#include <string>

#include "classic/depth_settings.h"

// Item 2: switch to the dot mode that is not in force.
std::string colour_mode_item(const DepthSettings& settings);
// Item 3: switch the assist marks the other way.
std::string assist_marks_item(const DepthSettings& settings);
// Items 4..19: 43 bytes each, the key being the level's last digit.
std::string level_item(const DepthSettings& settings, int level);
std::string conditions_title(const DepthSettings& settings);
