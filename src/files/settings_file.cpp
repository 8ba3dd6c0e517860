#include "files/settings_file.h"

int read_settings(const std::string&) { return 2; }
int write_settings(const std::string&) { return 4; }
