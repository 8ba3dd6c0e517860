// What a reveal found, in one line for people: the separations (or the faithful generator's
// levels) and how much of the picture matched, which says how sure it is.
#pragma once

#include <string>

#include "reveal/reveal.h"

std::string reveal_summary(const Revealed& revealed, bool separation_given = false);
