/*
 * Neither reads nor writes: each call returns false, and only read_png gives a reason.
 */
#include "png_file.h"

bool write_rgb_png(const std::string&, const RgbImage&) { return false; }
bool write_indexed_png(const std::string&, const IndexedImage&) { return false; }
bool read_png(const std::string&, RgbImage&, std::string& error, int) { error = "not built yet"; return false; }
