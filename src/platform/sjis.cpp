/*
 * Tells Shift JIS lead bytes by range, beside conversions that give 0 or the input bytes
 * unchanged.
 */
#include "sjis.h"

bool is_sjis_lead_byte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
uint16_t sjis_to_jis(uint16_t) { return 0; }
uint16_t jis_to_sjis(uint16_t) { return 0; }
std::optional<std::string> sjis_to_utf8(std::string_view s) { return std::string(s); }
std::optional<std::string> utf8_to_sjis(std::string_view s) { return std::string(s); }
