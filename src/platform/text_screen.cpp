/*
 * Reads and writes single cells of the machine's text arrays, which lie row after row: with 80
 * columns, row 2, column 5 is cell 165.
 */
#include "text_screen.h"

#include "machine.h"

uint16_t text_code(int row, int column) { return machine().text.codes[row * text_columns + column]; }
uint8_t text_attribute(int row, int column) { return machine().text.attributes[row * text_columns + column]; }
void set_text_code(int row, int column, uint16_t code) { machine().text.codes[row * text_columns + column] = code; }
void set_text_attribute(int row, int column, uint8_t a) { machine().text.attributes[row * text_columns + column] = a; }
// The cursor and the current attribute stay as they were.
void clear_text_screen() { machine().text.codes = TextState::filled_codes(); machine().text.attributes = TextState::filled_attributes(); }
