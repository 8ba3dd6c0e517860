#include "platform/display_choice.h"

bool install_display_from_environment(int&) { return true; }
