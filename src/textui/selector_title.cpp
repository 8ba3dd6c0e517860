// The selector's title: a deep directory's path is cut from the left, where its drive and
// first directories are the least telling part.
#include <cstdint>

#include "platform/host/sjis.h"
#include "textui/file_selector.h"

namespace {
constexpr const char* cut_mark = "...";
constexpr std::size_t cut_mark_size = 3;
}  // namespace

std::string selector_title(const std::string& directory) {
    if (directory.size() <= static_cast<std::size_t>(selector_title_width)) return directory;
    const std::size_t tail_room = selector_title_width - cut_mark_size;
    // Character starts are known only from the front: a trail byte can look like a lead byte.
    std::size_t start = 0;
    while (directory.size() - start > tail_room) {
        const bool wide = is_sjis_lead_byte(static_cast<uint8_t>(directory[start])) && start + 1 < directory.size();
        start += wide ? 2 : 1;
    }
    return cut_mark + directory.substr(start);
}
