// The file selector: directories, ".B1" picture sets and drives, four to a row.
#pragma once

#include <cstdint>
#include <string>

#include "menu_window.h"

constexpr int file_list_capacity = 192;

// Item flags: a drive item is drive_item_flag + n (1 = A); a directory's flag has
// directory bit 10h; a picture's is its file's attribute word.
constexpr uint16_t no_files_flag = 336;
constexpr uint16_t drive_item_flag = 256;
constexpr uint16_t parent_directory_flag = 16;

// The item texts as the window shows them: a host name too long for its cell is shortened.
const char* const* file_list_names();
const uint16_t* file_list_flags();
// Item k's whole name (with its "\" for a directory), from which paths are made.
const std::string& file_list_name(int k);

int select_picture_file(const char* pattern, std::string& path_out);
int build_file_list(const char* pattern);
int change_drive(int drive);
int drive_count();

// Empties the list and releases its texts.
void clear_file_list();
// The inner width of the selector's window: four items of 14 cells.
constexpr int selector_title_width = 56;
// What the window's top frame shows for a directory: the path itself, or, when it is
// wider than the window or would reach the scroll marks, "..." and as much of its end as fits.
std::string selector_title(const std::string& directory, bool list_scrolls = false);
