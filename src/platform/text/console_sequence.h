// The meaning of one finished escape sequence "\x1b[" parameters final.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console_parser.h"

// nullopt for a sequence the console does not know; those are dropped. `attribute` is the
// attribute the colour sequences have built so far, changed by "\x1b[...m".
std::optional<ConsoleEvent> decode_sequence(std::string_view parameters, char final_byte, uint8_t& attribute);
