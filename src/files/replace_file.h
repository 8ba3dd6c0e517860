// Writing a file under a temporary name beside it and renaming it into place, so that a
// failure part way leaves the old file as it was.
#pragma once

#include <string>

// The name beside `path` that its new contents are written under: the extension gets a
// leading "$" (FOO.B1 -> FOO.$B1, X.RDS -> X.$RD, NAME -> NAME.$$$; X.$RD -> X.~$R), so it
// is never listed as a picture or a settings file, nor the file itself.
std::string temporary_name(const std::string& path);

// False when `path` names a directory or a read-only file, which cannot be replaced.
bool can_replace(const std::string& path);
