#include "standard_error.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "sjis.h"

void standard_error_write(std::string_view sjis) {
    const std::string text = sjis_to_utf8(sjis).value_or(std::string(sjis));
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

namespace {

bool is_continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 character at `at` that a terminal shows as a character, or 0 for
// a byte to escape: a control code, a C1 control, or a byte that begins no character.
std::size_t shown_length(std::string_view text, std::size_t at) {
    const auto byte = static_cast<uint8_t>(text[at]);
    if (byte < 0x80) return byte >= 0x20 && byte != 0x7F ? 1 : 0;
    const std::size_t length = byte >= 0xF0 && byte <= 0xF4  ? 4
                               : byte >= 0xE0                ? 3
                               : byte >= 0xC2 && byte < 0xE0 ? 2
                                                             : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!is_continuation(static_cast<uint8_t>(text[at + i]))) return 0;
    }
    if (byte == 0xC2 && static_cast<uint8_t>(text[at + 1]) < 0xA0) return 0;  // C1 controls
    return length;
}

// Lines go out through a buffer of their own, so that one can be told when memory has run out.
class LineWriter {
public:
    void put(std::string_view text) {
        for (char c : text) {
            if (used_ == sizeof buffer_) flush();
            buffer_[used_++] = c;
        }
    }
    void put_escaped(std::string_view utf8) {
        static const char digits[] = "0123456789abcdef";
        for (std::size_t at = 0; at < utf8.size();) {
            if (const std::size_t length = shown_length(utf8, at)) {
                put(utf8.substr(at, length));
                at += length;
                continue;
            }
            const auto byte = static_cast<uint8_t>(utf8[at++]);
            const char escape[] = {'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
            put(std::string_view(escape, sizeof escape));
        }
    }
    void flush() {
        std::fwrite(buffer_, 1, used_, stderr);
        used_ = 0;
    }

private:
    char buffer_[256];
    std::size_t used_ = 0;
};

}  // namespace

void standard_error_line(std::initializer_list<std::string_view> parts) {
    LineWriter line;
    line.put("dotweave: ");
    for (std::string_view part : parts) line.put_escaped(part);
    line.put("\n");
    line.flush();
    std::fflush(stderr);
}
