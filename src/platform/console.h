// Console output (standard output of the DOS program lands on the text screen) and input.
#pragma once

#include <string_view>

// printf-style; the bytes go through the escape-sequence parser onto the text screen.
int console_print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void console_put_char(int c);
void console_write(std::string_view bytes);

// Keyboard BIOS: 0 when no key waits, else the waiting key's data (left in the queue).
int bios_key_sense();
// Waits for a key, removes it and returns its data: scan code high byte, character low byte.
int bios_key_read();
// Non-zero while a character waits for the console.
int console_key_waiting();
// Waits for a character, no echo.
int console_read_char();
