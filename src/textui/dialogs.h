// The three dialogs: message box, yes/no question, one-line text entry.
#pragma once

#include <string>

void message_box(const char* title, const char* text, int row, int attribute);
int confirm(const char* question);  // 1 yes, 0 otherwise
std::string enter_text(const char* title, int column, int row);
