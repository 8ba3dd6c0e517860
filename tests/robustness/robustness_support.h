// Pictures and screen checks shared by the robustness tests.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "program_run.h"

// Writes BASE.B1 .. BASE.E1 for a picture whose dot (x, y) has colour index(x, y).
void write_plane_set(const std::string& base, const std::function<int(int x, int y)>& index);
// Depth pictures with many levels: a raised disc, a stepped pyramid, rings.
int disc_picture(int x, int y);
int pyramid_picture(int x, int y);
int rings_picture(int x, int y);

// The names in a directory.
std::set<std::string> listing(const std::string& directory);
// Does snapshot NAME's text hold the UTF-8 text?
bool snapshot_shows(const ProgramResult& result, const std::string& name, const char8_t* text);
// Snapshot NAME shows the main menu with its five items (the menu has come back).
bool shows_main_menu(const ProgramResult& result, const std::string& name);
