#include "textui/error_report.h"

#include "platform/graphics/exit_program.h"
#include "platform/graphics/palettes.h"
#include "platform/text/console.h"
#include "textui/dialogs.h"

namespace {

thread_local std::string subject;
thread_local int16_t drive = 0;

constexpr int bell = 7;
constexpr int box_row = 10;
constexpr int box_attribute = 69;  // red, reversed

// Running out of memory and a missing display mode leave nothing to go on with; an unknown
// code means the program is in a state nobody foresaw.
bool is_fatal(ErrorCode code) { return code == 1 || code == 5 || !is_known_error(code); }

}  // namespace

std::string& error_subject() { return subject; }
int16_t& error_drive() { return drive; }

void report_error(ErrorCode code) {
    set_dimmed_palette();
    console_put_char(bell);
    const std::string message = error_message(code);
    if (is_fatal(code)) set_switch_off_exit_code(code);
    message_box("エラー", message.c_str(), box_row, box_attribute);
    if (is_fatal(code)) exit_program(code);
    set_normal_palette();
}
