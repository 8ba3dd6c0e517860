// The host's standard error, where the program writes its usage text.
#pragma once

#include <initializer_list>
#include <string_view>

// Writes Shift-JIS text to standard error converted to the host's UTF-8; bytes that cannot
// be converted go out as they are, so nothing of the text is lost.
void standard_error_write(std::string_view sjis);

// "dotweave: ", the parts of a UTF-8 line and a line end, on standard error, with what a
// terminal would carry out or could not show (control codes, C1 controls, bytes that are not
// UTF-8) written as "\x1b" and so on: names the host gives (directories, environment
// variables) may hold anything. Takes no memory from the heap.
void standard_error_line(std::initializer_list<std::string_view> parts);
