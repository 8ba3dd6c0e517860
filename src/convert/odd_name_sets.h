// Plane sets whose base name has no DOS spelling, so the DOS layer cannot name them (the
// program's file selector never lists them, but the companion still reads and writes them):
// read straight from the host, written through the DOS layer under a stand-in name that is
// renamed afterwards. On the page selected for drawing.
#pragma once

#include <string>

#include "dos_place.h"

// The extension of the plane file that failed is left in `failed` (".B1" ...).
bool read_odd_name_set(const DosPlace& place, std::string& failed);
bool write_odd_name_set(const DosPlace& place, std::string& failed);
