#include "snapshot.h"

std::string snapshot_text(const Machine&) { return {}; }
bool write_snapshot(const Machine&, const std::string&, const std::string&) { return false; }
