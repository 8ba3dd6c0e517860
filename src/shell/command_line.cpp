#include "shell/main_program.h"

#include <string>

#include "platform/dos/dos.h"
#include "platform/host/standard_error.h"

namespace {

constexpr const char* program_title = "Dotweave";
constexpr const char* program_version = "Ver.2.01";
constexpr const char* credit_line = "A random-dot stereogram maker";
constexpr const char* command_name = "DOTWEAVE";
constexpr int usage_exit_code = 12;

// The escape sequences turn the console text cyan for the title and back to plain.
void print_usage() {
    standard_error_write(std::string("\x1b[36m\n") + program_title + "  " + program_version + "  " + credit_line +
                         "\n\n");
    standard_error_write(std::string("\x1b[0m書式 : ") + command_name + "\n\n");
    standard_error_write("機能 : 元絵ファイルからランダムドット・ステレオグラム(RDS)を作成します\n");
}

}  // namespace

// Letters are checked one by one, so "-nx" has set keep_screen before it fails; that is
// harmless because the process ends before the screen is touched.
void parse_command_line(const char* argument) {
    if (argument == nullptr || argument[0] != '-') return;
    for (const char* letter = argument + 1; *letter != '\0'; ++letter) {
        if (*letter != 'n') {
            print_usage();
            dos_exit(usage_exit_code);
        }
        program_state().keep_screen = true;
    }
}
