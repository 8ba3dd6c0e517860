/*
 * Formats text and feeds it to the parser, whose state lives in the machine, so a sequence or
 * double-byte character may be split over several calls.
 */
#include "console.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "console_parser.h"
#include "console_screen.h"
#include "platform/machine.h"

void console_write(std::string_view bytes) {
    ConsoleScreen screen;
    parse_console_bytes(machine().text.parser, bytes, screen);
}

void console_put_char(int c) {
    const char byte = static_cast<char>(c);
    console_write(std::string_view(&byte, 1));
}

int console_print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up its list, so the second pass needs one of its own.
    va_list measuring;
    va_copy(measuring, args);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length < 0) {
        va_end(args);
        return length;
    }
    // The extra byte takes vsnprintf's terminator and is cut off before writing.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    text.resize(static_cast<std::size_t>(length));
    console_write(text);
    return length;
}
