#include "textui/text_fit.h"

#include <cstdint>

#include "platform/host/sjis.h"

int fitting_length(std::string_view text, int max_bytes) {
    int length = 0;
    const int size = static_cast<int>(text.size());
    while (length < size) {
        const bool wide = is_sjis_lead_byte(static_cast<uint8_t>(text[length])) && length + 1 < size;
        const int step = wide ? 2 : 1;
        if (length + step > max_bytes) break;
        length += step;
    }
    return length;
}
