// Shift-JIS conversions through the build's CP932 table, for hosts whose C library has no
// CP932 (the web build's).
#include "sjis.h"
#include "sjis_table.h"

std::optional<std::string> sjis_to_utf8(std::string_view sjis) { return table_sjis_to_utf8(sjis); }
std::optional<std::string> utf8_to_sjis(std::string_view utf8) { return table_utf8_to_sjis(utf8); }
