#include "files/plane_files.h"

const std::array<const char*, plane_count> plane_extensions{".B1", ".R1", ".G1", ".E1"};

int load_picture(const std::string&) { return 2; }
int save_picture(const std::string&) { return 4; }
bool file_exists(const std::string&) { return false; }
