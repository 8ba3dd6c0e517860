// Screen snapshots: NAME.png (the composited screen) and NAME.txt (text, attributes, state).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/machine.h"

// The palettes the snapshot names "normal" and "dimmed"; the program registers its own at start-up.
void set_snapshot_palettes(const std::array<uint32_t, 16>& normal, const std::array<uint32_t, 16>& dimmed);

std::string snapshot_text(const Machine& m);
// Writes directory/NAME.png and directory/NAME.txt; false when either cannot be written.
bool write_snapshot(const Machine& m, const std::string& directory, const std::string& name);
