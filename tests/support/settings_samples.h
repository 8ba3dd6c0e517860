// Creation conditions for tests, and the text of the settings file that holds them.
#pragma once

#include <string>

#include "classic/depth_settings.h"

// Every level on the colour of the opposite level, monochrome, no assist marks: unlike the
// defaults in every field, so a read or a reset that changed anything shows.
DepthSettings reversed_mono_settings();
bool same_settings(const DepthSettings& a, const DepthSettings& b);

// A settings file as the program writes it: the sixteen colours, the assist-marks flag and
// the colour flag, one a line, each line ended by CR LF.
std::string settings_text(const DepthSettings& s);
// The same with level i on colour (first_level + step * i) mod 16.
std::string settings_text(int first_level, int step, int assist_marks, int colour_dots);
