// Cutting Shift-JIS text to a number of screen cells.
#pragma once

#include <string_view>

// The longest prefix of text, at most max_bytes long, that does not end inside a
// double-byte character: a lead byte cut from its trail byte would swallow whatever
// the console is sent next.
int fitting_length(std::string_view text, int max_bytes);
