/*
 * Gives an empty text, answers false to writing and ignores the palettes.
 */
#include "snapshot.h"

std::string snapshot_text(const Machine&) { return {}; }
bool write_snapshot(const Machine&, const std::string&, const std::string&) { return false; }
void set_snapshot_palettes(const std::array<uint32_t, 16>&, const std::array<uint32_t, 16>&) {}
