#include "console_sequence.h"

#include <vector>

namespace {

constexpr int largest_number = 9999;  // saturates, so "\x1b[99999999999H" cannot overflow

// Numbers separated by ";"; an empty field is -1 (the caller's default). nullopt when a
// byte other than a digit or ";" appears.
std::optional<std::vector<int>> numbers(std::string_view parameters) {
    std::vector<int> result{-1};
    for (char c : parameters) {
        if (c == ';') {
            result.push_back(-1);
        } else if (c >= '0' && c <= '9') {
            int& n = result.back();
            n = n < 0 ? c - '0' : n * 10 + (c - '0');
            if (n > largest_number) n = largest_number;
        } else {
            return std::nullopt;
        }
    }
    return result;
}

// A position field counts from 1; missing or 0 means 1, as with ANSI terminals.
int position_from_one(const std::vector<int>& fields, std::size_t index) {
    if (index >= fields.size() || fields[index] <= 0) return 0;
    return fields[index] - 1;
}

std::optional<ConsoleEvent> cursor_to(std::string_view parameters) {
    auto fields = numbers(parameters);
    // The program sends "row;column;H": a third field may be there, but only empty.
    if (!fields || fields->size() > 3 || (fields->size() == 3 && (*fields)[2] >= 0)) return std::nullopt;
    ConsoleEvent e{ConsoleEventKind::cursor_to};
    e.row = position_from_one(*fields, 0);
    e.column = position_from_one(*fields, 1);
    return e;
}

// PC-98 attribute bits: 7 green, 6 red, 5 blue, 2 reverse, 0 shown. ANSI colours 30..37
// count red 1, green 2, blue 4.
uint8_t with_colour(uint8_t attribute, int ansi_colour) {
    uint8_t colour = 0;
    if (ansi_colour & 1) colour |= 0x40;
    if (ansi_colour & 2) colour |= 0x80;
    if (ansi_colour & 4) colour |= 0x20;
    return static_cast<uint8_t>((attribute & 0x1F) | colour);
}

std::optional<ConsoleEvent> set_attribute(std::string_view parameters, uint8_t& attribute) {
    auto fields = numbers(parameters);
    if (!fields) return std::nullopt;
    uint8_t built = attribute;
    for (int n : *fields) {
        if (n <= 0) built = plain_attribute;
        else if (n == 7) built |= 0x04;
        else if (n >= 30 && n <= 37) built = with_colour(built, n - 30);
        // Other renditions are not the PC-98's to show here; they change nothing.
    }
    attribute = built;
    ConsoleEvent e{ConsoleEventKind::set_attribute};
    e.code = built;
    return e;
}

std::optional<ConsoleEvent> only_if(bool known, ConsoleEventKind kind) {
    if (!known) return std::nullopt;
    return ConsoleEvent{kind};
}

}  // namespace

std::optional<ConsoleEvent> decode_sequence(std::string_view parameters, char final_byte, uint8_t& attribute) {
    switch (final_byte) {
        case 'H':
        case 'f': return cursor_to(parameters);
        case 'J': return only_if(parameters == "2", ConsoleEventKind::clear_screen);
        case 's': return only_if(parameters.empty(), ConsoleEventKind::save_cursor);
        case 'u': return only_if(parameters.empty(), ConsoleEventKind::restore_cursor);
        case 'h': return only_if(parameters == ">5", ConsoleEventKind::hide_cursor);
        case 'l': return only_if(parameters == ">5", ConsoleEventKind::show_cursor);
        case 'm': return set_attribute(parameters, attribute);
        default: return std::nullopt;
    }
}
