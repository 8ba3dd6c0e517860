#include "platform/sdl/sdl_keys.h"

#include "platform/headless/key_script.h"
#include "platform/host/sjis.h"
#include "platform/keyboard/key_codes.h"

namespace {

using namespace pc98_key;

std::optional<uint16_t> cursor_key(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP: return up;
        case SDLK_LEFT: return left;
        case SDLK_RIGHT: return right;
        case SDLK_DOWN: return down;
        default: return std::nullopt;
    }
}

// Without Num Lock the keypad's 8, 4, 6 and 2 are its arrows; with it they type digits.
std::optional<uint16_t> keypad_arrow(SDL_Keycode key, uint16_t modifiers) {
    if (modifiers & KMOD_NUM) return std::nullopt;
    switch (key) {
        case SDLK_KP_8: return up;
        case SDLK_KP_4: return left;
        case SDLK_KP_6: return right;
        case SDLK_KP_2: return down;
        default: return std::nullopt;
    }
}

std::optional<uint16_t> control_key(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return esc;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return enter;
        case SDLK_BACKSPACE: return backspace;
        case SDLK_TAB: return tab;
        default: return std::nullopt;
    }
}

// Ctrl with a letter gives the control code 1..26 on the letter's key; the host types no
// text for it. With Alt too it is AltGr on some keyboards, which types text.
std::optional<uint16_t> control_letter(SDL_Keycode key, uint16_t modifiers) {
    if (!(modifiers & KMOD_CTRL) || (modifiers & KMOD_ALT)) return std::nullopt;
    if (key < SDLK_a || key > SDLK_z) return std::nullopt;
    const uint16_t letter = key_data_for_char(static_cast<uint8_t>(key));
    return static_cast<uint16_t>((letter & 0xFF00) | (key - SDLK_a + 1));
}

bool is_continuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Bytes of the UTF-8 character at `at`: as many as its lead byte announces, but never past a
// byte that cannot continue it, so a broken character takes no good one with it.
std::size_t character_length(std::string_view utf8, std::size_t at) {
    const uint8_t lead = static_cast<uint8_t>(utf8[at]);
    const std::size_t announced = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t length = 1;
    while (length < announced && at + length < utf8.size() && is_continuation(static_cast<uint8_t>(utf8[at + length])))
        ++length;
    return length;
}

void add_character(std::string_view character, std::vector<uint16_t>& keys) {
    const uint8_t first = static_cast<uint8_t>(character[0]);
    if (first == ' ') {
        keys.push_back(space);
    } else if (first > ' ' && first < 0x7F) {
        keys.push_back(key_data_for_char(first));
    } else if (first >= 0x80) {
        std::optional<std::string> sjis = utf8_to_sjis(character);
        if (!sjis) return;
        for (char byte : *sjis) keys.push_back(static_cast<uint8_t>(byte));
    }
}

}  // namespace

std::optional<uint16_t> key_data_for_key_press(SDL_Keycode key, uint16_t modifiers) {
    if (auto data = cursor_key(key)) return data;
    if (auto data = keypad_arrow(key, modifiers)) return data;
    if (auto data = control_key(key)) return data;
    return control_letter(key, modifiers);
}

std::vector<uint16_t> key_data_for_text(std::string_view utf8) {
    std::vector<uint16_t> keys;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = character_length(utf8, at);
        add_character(utf8.substr(at, length), keys);
        at += length;
    }
    return keys;
}

bool is_full_screen_switch(SDL_Keycode key, uint16_t modifiers) {
    return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT);
}
