// What the user is told when an output file could not be written.
#pragma once

#include <string>

// "PATH: reason" for a host path that could not be written.
std::string unwritable(const std::string& path);
