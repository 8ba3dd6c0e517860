// The creation-conditions screen: the current DepthSettings looked at and changed, and kept in
// their .RDS file on a yes.
#pragma once

#include <string>

// A yes to its save question writes the conditions to `settings_file_name`.
void edit_creation_conditions(const std::string& settings_file_name);
