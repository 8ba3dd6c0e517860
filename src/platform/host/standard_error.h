// The host's standard error, where the program writes its usage text.
#pragma once

#include <string>
#include <string_view>

// Writes Shift-JIS text to standard error converted to the host's UTF-8; bytes that cannot
// be converted go out as they are, so nothing of the text is lost.
void standard_error_write(std::string_view sjis);

// UTF-8 text as a terminal can show it without carrying anything out: control codes, C1
// controls and bytes that are not UTF-8 become "\x1b" and so on. For names the host gives
// (directories, environment variables), which may hold anything.
std::string escaped_for_terminal(std::string_view utf8);
// "dotweave: ", the line escaped, and a line end, on standard error.
void standard_error_line(std::string_view utf8);
