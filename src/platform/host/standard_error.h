// The host's standard error, where the program writes its usage text.
#pragma once

#include <string_view>

// Writes Shift-JIS text to standard error converted to the host's UTF-8; bytes that cannot
// be converted go out as they are, so nothing of the text is lost.
void standard_error_write(std::string_view sjis);
