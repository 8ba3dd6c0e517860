/*
 * Cuts Shift-JIS text to a byte limit without splitting a double-byte character. Cuts are found by
 * stepping over whole characters from a known character start: a prefix grows while the next
 * character fits, and an ending loses characters at its front until the rest fits.
 */
#include "textui/text_fit.h"

#include <cstdint>

#include "platform/host/sjis.h"

namespace {

constexpr std::string_view cut_mark = "...";

int character_size(std::string_view text, int at) {
    const int size = static_cast<int>(text.size());
    // A lead byte that ends the text counts as one byte, so no step passes the end.
    return is_sjis_lead_byte(static_cast<uint8_t>(text[at])) && at + 1 < size ? 2 : 1;
}

// Where the longest end of text of at most max_bytes begins. Character starts are known
// only from the front: a trail byte can look like a lead byte.
int tail_start(std::string_view text, int max_bytes) {
    const int size = static_cast<int>(text.size());
    int start = 0;
    while (size - start > max_bytes) start += character_size(text, start);
    return start;
}

}  // namespace

int fitting_length(std::string_view text, int max_bytes) {
    int length = 0;
    const int size = static_cast<int>(text.size());
    while (length < size) {
        const int step = character_size(text, length);
        if (length + step > max_bytes) break;
        length += step;
    }
    return length;
}

std::string shortened_from_left(std::string_view text, int max_bytes) {
    if (static_cast<int>(text.size()) <= max_bytes) return std::string(text);
    const int room = max_bytes - static_cast<int>(cut_mark.size());
    return std::string(cut_mark) + std::string(text.substr(tail_start(text, room)));
}

std::string shortened_in_middle(std::string_view text, int max_bytes, std::string_view mark) {
    if (static_cast<int>(text.size()) <= max_bytes) return std::string(text);
    const int room = max_bytes - static_cast<int>(mark.size());
    // With a limit of 12 and a one-byte mark, room is 11 and the head may take 6; if it stops at 5
    // before a double-byte character, the tail may take 6.
    const int head = fitting_length(text, room - room / 2);
    const std::string_view rest = text.substr(head);
    const std::string_view tail = rest.substr(tail_start(rest, room - head));
    return std::string(text.substr(0, head)) + std::string(mark) + std::string(tail);
}
