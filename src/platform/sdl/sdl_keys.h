// What the PC-98 keyboard BIOS gives for the host's key presses and typed text.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// A press of a key that types no text: cursor keys (the keypad's too, with Num Lock off),
// ESC, Return, Backspace, Tab, Ctrl with a letter. nullopt for every other key: printable
// characters come from the typed text alone, so one press never gives two keys.
std::optional<uint16_t> key_data_for_key_press(SDL_Keycode key, uint16_t modifiers);

// Typed text, one key per byte: ASCII with its scan code, any other character as its CP932
// bytes. A character CP932 lacks is dropped.
std::vector<uint16_t> key_data_for_text(std::string_view utf8);

// Alt+Enter switches between the window and the full screen instead of typing Return.
bool is_full_screen_switch(SDL_Keycode key, uint16_t modifiers);
