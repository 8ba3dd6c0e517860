// What the main menu and the boxes over it look like in a snapshot's text dump.
#pragma once

#include <string>
#include <vector>

#include "program_run.h"

// The program run with a key script and arguments.
// `working_directory` empty: a fresh one.
ProgramResult run_keys(const std::string& keys, const std::vector<std::string>& arguments = {},
                       const std::string& working_directory = {});

// A u8"" literal as the std::string a snapshot's text is compared with.
std::string utf8(const char8_t* text);
// Text cells of UTF-8 text: one for ASCII, two for every other character of ours.
int cells(const std::string& text);

// Any difference in rows 0..6 (texts and attributes) from the main menu with its cursor on
// item `cursor` (-1: no item highlighted); empty when they match.
std::string main_menu_differences(const ProgramResult& result, const std::string& snap, int cursor);

// Any difference in the attribute cells of a box's rectangle, frame `frame`, from a plain
// inner area; `highlighted_row` (-1: none) is an inner row painted 197.
std::string box_differences(const ProgramResult& result, const std::string& snap, int top, int bottom, int left,
                            int right, int frame, int highlighted_row = -1);

// The text of cells from `column` on, as UTF-8, with trailing blanks removed.
std::string text_at(const ProgramResult& result, const std::string& snap, int row, int column);

std::vector<std::string> main_menu_items_utf8();
