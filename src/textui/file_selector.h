// The file selector: directories, ".B1" picture sets and drives, four to a row.
#pragma once

#include <cstdint>
#include <string>

#include "menu_window.h"

constexpr int file_list_capacity = 192;

const char* const* file_list_names();
const uint16_t* file_list_flags();

int select_picture_file(const char* pattern, std::string& path_out);
int build_file_list(const char* pattern);
void rebuild_file_list(MenuWindow& window, const char* pattern);
int change_drive(int drive);
int drive_count();
