// dotweave-convert(1) made from the program's own help, so that the page, --help and the bash
// completion (which reads --help) say the same.
//
// A command's part of the help is laid out as help_text.cpp's callers write it: usage lines
// indented 2, prose indented 6 (an empty line between paragraphs), options indented 8 with
// their text two blanks or more after them and its further lines indented deeper, and an
// "Examples:" line indented 6 before example lines indented 8.
#pragma once

#include <deque>
#include <string>

#include "command_line.h"

struct ManualPage {
    std::string text;
    std::string error;  // a help line that fits none of the layout's kinds; "" when all do
};

// The template with its lines "@SYNOPSIS@", "@COMMANDS@" and "@OPTIONS@" (the options of
// every command) replaced by roff.
ManualPage manual_page(const std::string& page_template, const std::deque<CommandEntry>& commands);
