// The 80x25 text screen, written directly by the windows and through the console.
#pragma once

#include <cstdint>

uint16_t text_code(int row, int column);
uint8_t text_attribute(int row, int column);
void set_text_code(int row, int column, uint16_t code);
void set_text_attribute(int row, int column, uint8_t attribute);
// Blanks every cell (code 0020h) in the plain attribute.
void clear_text_screen();
