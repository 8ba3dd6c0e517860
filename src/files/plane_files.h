// Plane picture files: base.B1, base.R1, base.G1, base.E1, 32000 raw bytes each.
#pragma once

#include <array>
#include <string>

constexpr int plane_count = 4;
extern const std::array<const char*, plane_count> plane_extensions;

// Into / from the active page. 0, or 2 (load) / 4 (save) with the file's name in error_subject.
// A save that fails leaves the set on disk as it was (in a folder that takes no new files,
// where the set is written in place, the planes before the one that failed are written).
int load_picture(const std::string& base);
int save_picture(const std::string& base);
bool file_exists(const std::string& path);
// Whether any file of the set exists, whatever its case.
bool any_plane_exists(const std::string& base);
