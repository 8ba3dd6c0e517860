/*
 * Discards all output and answers key reads at once with 27, the Escape code.
 */
#include "console.h"

#include "machine.h"

int console_print(const char*, ...) { return 0; }
void console_put_char(int) {}
void console_write(std::string_view) {}
int bios_key_sense() { return 0; }
int bios_key_read() { return 27; }
int console_key_waiting() { return 1; }
int console_read_char() { return 27; }
