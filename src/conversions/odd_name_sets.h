// Plane sets whose base name has no DOS spelling, so the DOS layer cannot name them (the
// program's file selector never lists them, but the companion still reads and writes them):
// read and written straight on the host, written through the same all-or-nothing replace as
// every other set. On the page selected for drawing.
#pragma once

#include <string>

#include "dos_place.h"

// The extension of the plane file that failed is left in `failed` (".B1" ...).
bool read_odd_name_set(const DosPlace& place, std::string& failed);
bool write_odd_name_set(const DosPlace& place, std::string& failed);
