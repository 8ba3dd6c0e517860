// The studio's module has no libunibreak (Debian builds it for the host alone), so it cannot
// break a text into lines as the command line does: the page refuses --lines, and these stand
// where the library's calls would be, allowing no break.
#include <linebreak.h>

#include <cstring>

extern "C" {

void init_linebreak(void) {}

void set_linebreaks_utf32(const utf32_t*, size_t len, const char*, char* brks) {
    std::memset(brks, LINEBREAK_NOBREAK, len);
}

}  // extern "C"
