// What the main menu looks like in a snapshot's text dump, and the program run with keys.
#pragma once

#include <string>
#include <vector>

#include "program_run.h"
#include "snapshot_text.h"

// The program run with a key script and arguments.
// `working_directory` empty: a fresh one.
ProgramResult run_keys(const std::string& keys, const std::vector<std::string>& arguments = {},
                       const std::string& working_directory = {});

// Any difference in rows 0..6 (texts and attributes) from the main menu with its cursor on
// item `cursor` (-1: no item highlighted); empty when they match.
std::string main_menu_differences(const ProgramResult& result, const std::string& snap, int cursor);

std::vector<std::string> main_menu_items_utf8();
