// Standard input as a host file that readers can open by path and look at (a file reader
// takes only regular files, so that a FIFO never blocks it).
#pragma once

#include <string>

// The file itself when input comes from one ("< file"); else (a pipe, a terminal) its bytes
// copied to the end into a temporary file that has no name in any folder and goes with the
// process. Empty, with `error` saying why, when that cannot be done.
std::string standard_input_as_file(std::string& error);
