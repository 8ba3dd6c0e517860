// Both graphics pages as plain bytes, for tests that work out what the kit must leave dot by
// dot and compare every byte, the unseen tails included.
#pragma once

#include <array>
#include <string>

#include "platform/machine.h"

using Pages = std::array<Page, 2>;

// Dot (x, y) of a page given the palette index `colour`, plane by plane.
void set_dot(Page& page, int x, int y, int colour);

// Where the two first differ ("page P plane Q byte N"), "" when they are the same.
std::string first_difference(const Pages& got, const Pages& want);
