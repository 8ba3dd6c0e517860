// Turns console output bytes into events; the text screen carries them out.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/machine.h"

enum class ConsoleEventKind {
    character,  // code: a single byte (< 100h) or a Shift-JIS double-byte code (lead << 8 | trail)
    cursor_to,  // row, column counted from 0
    clear_screen,
    save_cursor,
    restore_cursor,
    hide_cursor,
    show_cursor,
    set_attribute,  // code: the attribute byte
    bell,
    backspace,
    carriage_return,
    line_feed,
};

struct ConsoleEvent {
    ConsoleEventKind kind = ConsoleEventKind::character;
    uint16_t code = 0;
    int row = 0;
    int column = 0;
};

struct ConsoleEventSink {
    virtual ~ConsoleEventSink() = default;
    virtual void on_console_event(const ConsoleEvent& event) = 0;
};

// Feeds bytes; state between calls lives in `state`, so a sequence may be split.
void parse_console_bytes(ConsoleParserState& state, std::string_view bytes, ConsoleEventSink& sink);
