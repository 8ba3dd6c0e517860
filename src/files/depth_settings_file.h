// The creation conditions (DepthSettings) on disk: the layer settings files, "@DEFAULT.RDS" and
// BASE.RDS, 18 decimal lines (16 palette indices, assist marks, colour dots).
#pragma once

#include <string>

// 0, 2 (cannot open), 10 (ends early), 11 (out of range); the settings change only on 0.
int read_settings(const std::string& path);
// 0, or 4 when it cannot be created or written (the old file then stays as it was).
int write_settings(const std::string& path);
