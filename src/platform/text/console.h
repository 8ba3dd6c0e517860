// Console output: standard output of the DOS program lands on the text screen.
#pragma once

#include <string_view>

// printf-style; the bytes go through the escape-sequence parser onto the text screen.
int console_print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void console_put_char(int c);
void console_write(std::string_view bytes);
