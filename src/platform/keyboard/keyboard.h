// The keyboard BIOS and the console's input, which read one queue of key data.
#pragma once

// Keyboard BIOS: 0 when no key waits, else the waiting key's data (left in the queue).
int bios_key_sense();
// Waits for a key, removes it and returns its data: scan code high byte, character low byte.
int bios_key_read();
// Non-zero while a character waits for the console.
int console_key_waiting();
// Waits for a character, no echo.
int console_read_char();
