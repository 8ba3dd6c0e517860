#include "text_screen.h"

#include "platform/machine.h"

namespace {

bool on_screen(int row, int column) { return row >= 0 && row < text_rows && column >= 0 && column < text_columns; }
int cell(int row, int column) { return row * text_columns + column; }

}  // namespace

// A cell off the screen reads as a plain blank and ignores writes: a wrong position must
// never reach other memory.
uint16_t text_code(int row, int column) {
    return on_screen(row, column) ? machine().text.codes[cell(row, column)] : 0x0020;
}

uint8_t text_attribute(int row, int column) {
    return on_screen(row, column) ? machine().text.attributes[cell(row, column)] : plain_attribute;
}

void set_text_code(int row, int column, uint16_t code) {
    if (on_screen(row, column)) machine().text.codes[cell(row, column)] = code;
}

void set_text_attribute(int row, int column, uint8_t attribute) {
    if (on_screen(row, column)) machine().text.attributes[cell(row, column)] = attribute;
}

void clear_text_screen() { clear_text_memory(machine().text); }
