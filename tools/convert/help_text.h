// The companion's --help text.
#pragma once

extern const char* const help_text;
