#include "platform/display/display_choice.h"
#include "platform/headless/power_on.h"
#include "shell/main_program.h"

int main(int argc, char** argv) {
    int exit_code = 0;
    if (!install_display_from_environment(exit_code)) return exit_code;
    power_on_machine();
    run_program(argc, argv);
}
