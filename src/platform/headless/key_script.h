// Key scripts: the headless display's keyboard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ScriptStep {
    enum class Kind { key, snap } kind = Kind::key;
    uint16_t key = 0;    // BIOS key data
    bool ahead = false;  // already waiting when the program next looks at the keyboard
    std::string name;    // snapshot name
};

struct KeyScript {
    std::vector<ScriptStep> steps;
    std::string error;  // empty when the script parsed; else "line N: ..."
};

KeyScript parse_key_script(const std::string& text);
// Key data for a typed byte as the PC-98 keyboard gives it (scan code where it has one).
uint16_t key_data_for_char(uint8_t c);
// A snapshot name: letters, digits, "_", "." and "-" only, so it never names a path elsewhere.
bool is_plain_file_name(std::string_view name);
