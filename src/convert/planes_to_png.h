// The page selected for drawing as a 16-colour PNG picture in the normal palette.
#pragma once

#include <string>

#include "platform/picture/png_file.h"

// Each dot enlarged to scale x scale.
IndexedImage active_page_image(int scale);
// False when the file could not be written (nothing is then left under `host_path`).
bool write_active_page_png(const std::string& host_path, int scale);
