// The selector's title: a deep directory's path is cut from the left, where its drive and
// first directories are the least telling part.
#include "textui/file_selector.h"
#include "textui/text_fit.h"

namespace {
// The scroll marks take the last two cells of the top frame.
constexpr int scroll_mark_width = 2;
}  // namespace

std::string selector_title(const std::string& directory, bool list_scrolls) {
    if (directory.size() <= static_cast<std::size_t>(selector_title_width)) return directory;
    return shortened_from_left(directory, selector_title_width - (list_scrolls ? scroll_mark_width : 0));
}
