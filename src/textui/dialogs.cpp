/*
 * Dialogs that show nothing: confirm answers no, enter_text returns empty.
 */
#include "textui/dialogs.h"

void message_box(const char*, const char*, int, int) {}
int confirm(const char*) { return 0; }
std::string enter_text(const char*, int, int) { return {}; }
