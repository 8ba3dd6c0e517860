// Switching the machine on: page 0 holds the plane picture named by DOTWEAVE_SCREEN, if any.
#pragma once

#include <string>

// What is wrong with DOTWEAVE_SCREEN (it names no plane file that can be read), or "".
// A set with some planes missing still counts: those planes stay black.
std::string power_on_machine();
