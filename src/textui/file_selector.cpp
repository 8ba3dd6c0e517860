#include "textui/file_selector.h"

namespace {
const char* names[file_list_capacity] = {};
uint16_t flags[file_list_capacity] = {};
}  // namespace

const char* const* file_list_names() { return names; }
const uint16_t* file_list_flags() { return flags; }
int select_picture_file(const char*, std::string&) { return -1; }
int build_file_list(const char*) { return 0; }
void rebuild_file_list(MenuWindow&, const char*) {}
int change_drive(int) { return -1; }
int drive_count() { return 1; }
