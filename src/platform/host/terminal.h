// Whether the host's standard streams go to a terminal.
#pragma once

// True when standard error is a terminal, where a progress line that rewrites itself is welcome.
bool standard_error_is_terminal();
bool standard_output_is_terminal();
