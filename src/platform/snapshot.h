// Screen snapshots: NAME.png (the composited screen) and NAME.txt (text, attributes, state).
#pragma once

#include <string>

#include "machine.h"

std::string snapshot_text(const Machine& m);
// Writes directory/NAME.png and directory/NAME.txt; false when either cannot be written.
bool write_snapshot(const Machine& m, const std::string& directory, const std::string& name);
