// Shift-JIS (CP932) helpers: the JIS arithmetic, and conversion to and from UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

bool is_sjis_lead_byte(uint8_t byte);
// Shift-JIS code (lead << 8 | trail) to JIS X 0208 code (row+20h << 8 | cell+20h); 0 if none.
uint16_t sjis_to_jis(uint16_t sjis);
uint16_t jis_to_sjis(uint16_t jis);

// Conversions through the host's iconv with CP932; nullopt when a byte cannot be converted.
std::optional<std::string> sjis_to_utf8(std::string_view sjis);
std::optional<std::string> utf8_to_sjis(std::string_view utf8);
