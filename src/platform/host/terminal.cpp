/*
 * Asks isatty about the process's standard error and output descriptors.
 */
#include "terminal.h"

#include <unistd.h>

bool standard_error_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }
bool standard_output_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }
