// What the PC-98 keyboard BIOS gives for the page's key presses.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Modifier bits of a page key event.
constexpr int page_key_control = 1, page_key_alt = 2, page_key_meta = 4;

// A key event's `key` value: cursor keys, Enter, Escape, Backspace, Tab, and the
// character a key types, ASCII with its scan code or any other character as its CP932
// bytes, one key each. Empty for anything else, for a character CP932 lacks, and for keys
// held with Ctrl, Alt or Meta, which are the browser's.
std::vector<uint16_t> key_data_for_page_key(std::string_view key, int modifiers);
