// The companion's --help: its commands' parts between an introduction and what they share.
#pragma once

#include <deque>
#include <string>

#include "command_line.h"

std::string whole_help_text(const std::deque<CommandEntry>& commands);
// After a command: its part alone, under a usage line.
std::string command_help_text(const std::string& command_help);
// The options every command takes, and the exit codes.
const char* shared_options_text();
