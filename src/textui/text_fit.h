// Cutting Shift-JIS text to a number of screen cells.
#pragma once

#include <string>
#include <string_view>

// The longest prefix of text, at most max_bytes long, that does not end inside a
// double-byte character: a lead byte cut from its trail byte would swallow whatever
// the console is sent next.
int fitting_length(std::string_view text, int max_bytes);

// The text itself when it fits max_bytes; else "..." and as much of its end as fits, cut
// on a character boundary, for names whose end tells most.
std::string shortened_from_left(std::string_view text, int max_bytes);

// The text itself when it fits max_bytes; else its start, the mark ("~" unless given) and
// its end, both cut on character boundaries, so that both the name's start and its ending
// stay in view.
std::string shortened_in_middle(std::string_view text, int max_bytes, std::string_view mark = "~");
