// What a reveal found, in one line for people: the separations (or the classic generator's
// levels), how much of the picture matched and how clearly, which says how sure it is.
#pragma once

#include <string>

#include "reveal/reveal.h"

std::string reveal_summary(const Revealed& revealed, bool separation_given = false);
// Why the map is doubtful, in one line; "" when it is to be trusted (or nothing was found in
// a picture that holds no stereogram).
std::string reveal_doubt(const Revealed& revealed);
