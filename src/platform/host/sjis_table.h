// CP932 as a table made at build time from the host's iconv (tools/generators/sjis_table),
// for hosts whose C library has no CP932: the same conversions as the host's iconv gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SjisPair {
    uint16_t sjis;  // a single byte, or lead << 8 | trail
    uint16_t unicode;
};

// Beyond ASCII, which is itself both ways. Decodings in code order, encodings in character order.
extern const SjisPair sjis_decodings[];
extern const std::size_t sjis_decodings_count;
extern const SjisPair sjis_encodings[];
extern const std::size_t sjis_encodings_count;

std::optional<std::string> table_sjis_to_utf8(std::string_view sjis);
std::optional<std::string> table_utf8_to_sjis(std::string_view utf8);
