// The selector's title: a deep directory's path is cut from the left, where its drive and
// first directories are the least telling part.
#include "textui/file_selector.h"
#include "textui/text_fit.h"

namespace {
// The scroll marks take the last two cells of the top frame.
constexpr int scroll_mark_width = 2;
}  // namespace

// The marks are drawn whenever the list scrolls, as blanks at its top, so a title that
// reaches them would lose its end.
std::string selector_title(const std::string& directory, bool list_scrolls) {
    return shortened_from_left(directory, selector_title_width - (list_scrolls ? scroll_mark_width : 0));
}
