// The studio's module has no libunibreak (Debian builds it for the host alone): these stand
// where the library's calls would be, and break as it does from a table made from it.
#include <linebreak.h>

#include "studio/line_breaks.h"

extern "C" {

void init_linebreak(void) {}

void set_linebreaks_utf32(const utf32_t* text, size_t len, const char*, char* brks) {
    table_line_breaks(text, len, brks);
}

}  // extern "C"
