/*
 * Accepts console bytes and discards them, touching neither state nor sink.
 */
#include "console_parser.h"

void parse_console_bytes(ConsoleParserState&, std::string_view, ConsoleEventSink&) {}
