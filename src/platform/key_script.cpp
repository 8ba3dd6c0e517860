/*
 * Every script gives a default KeyScript; a character's key data is its own code.
 */
#include "key_script.h"

KeyScript parse_key_script(const std::string&) { return {}; }
uint16_t key_data_for_char(uint8_t c) { return c; }
