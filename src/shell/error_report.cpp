/*
 * Keeps error details per thread as writable references; codes 1 and 5 go to exit_program, any
 * other is ignored.
 */
#include "shell/error_report.h"

#include "shell/main_program.h"

namespace {
thread_local std::string subject;
thread_local int16_t drive = 0;
}  // namespace

std::string& error_subject() { return subject; }
int16_t& error_drive() { return drive; }
std::string error_message(ErrorCode) { return {}; }
void report_error(ErrorCode code) {
    if (code == 1 || code == 5) exit_program(code);
}
