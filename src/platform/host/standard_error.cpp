/*
 * One unconvertible byte sends the whole text out unconverted; each write is flushed.
 */
#include "standard_error.h"

#include <cstdio>
#include <string>

#include "sjis.h"

void standard_error_write(std::string_view sjis) {
    const std::string text = sjis_to_utf8(sjis).value_or(std::string(sjis));
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}
