// Error reporting: every failure the user is told about, in a box of the text UI. The plane files and the
// companion fill the message slots; for codes 1 and 5 and unknown codes the box ends the program.
#pragma once

#include <cstdint>
#include <string>

using ErrorCode = int16_t;

// Filled by a failing operation for the messages of codes 2 and 4.
std::string& error_subject();
// Drive number (1 = A) for the message of code 9.
int16_t& error_drive();

// The message text of a code with its subject filled in (Shift-JIS), as shown in the box.
// A subject too long for the 77-byte message loses its front, replaced by "...".
std::string error_message(ErrorCode code);
// False for the codes that get the "unexpected error" message.
bool is_known_error(ErrorCode code);
// Bell, the red box, Enter or ESC; codes 1, 5 and unknown codes end the program.
void report_error(ErrorCode code);
