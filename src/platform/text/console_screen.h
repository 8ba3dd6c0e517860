// The text screen as the console's output device: carries out the parser's events on the
// calling thread's machine.
#pragma once

#include "console_parser.h"

struct ConsoleScreen : ConsoleEventSink {
    void on_console_event(const ConsoleEvent& event) override;
};
