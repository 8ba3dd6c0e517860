// The page selected for drawing as a 16-colour PNG picture in the normal palette.
#pragma once

#include <cstdio>
#include <string>

#include "picture/png_file.h"

// Each dot enlarged to scale x scale, made a row at a time as it is written: a large scale
// needs no more memory than a small one.
IndexedRows active_page_rows(int scale);
// False when the file could not be written (nothing is then left under `host_path`).
bool write_active_page_png(const std::string& host_path, int scale);
bool write_active_page_png(std::FILE* stream, int scale);
