#include "platform/browser/web_keys.h"

#include <optional>
#include <string>

#include "platform/headless/key_script.h"
#include "platform/host/sjis.h"

namespace {

struct NamedKey {
    std::string_view name;
    uint16_t data;
};

// Scan code high byte, character code low byte, as the PC-98 keyboard BIOS gives them.
constexpr NamedKey named_keys[] = {
    {"ArrowUp", 0x3A00},  {"ArrowLeft", 0x3B00}, {"ArrowRight", 0x3C00}, {"ArrowDown", 0x3D00},
    {"Escape", 0x001B},   {"Enter", 0x1C0D},     {"Backspace", 0x0E08},  {"Tab", 0x0F09},
    {" ", 0x3420},
};

std::optional<uint16_t> named_key(std::string_view key) {
    for (const NamedKey& k : named_keys) {
        if (k.name == key) return k.data;
    }
    return std::nullopt;
}

// A key that types one character has that character as its value; named keys ("Shift",
// "F1", "Process") are longer than one character's UTF-8.
bool is_one_character(std::string_view key) {
    if (key.empty()) return false;
    const auto lead = static_cast<uint8_t>(key[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    return length == key.size();
}

bool held_for_the_browser(int modifiers) {
    return (modifiers & (page_key_control | page_key_alt | page_key_meta)) != 0;
}

}  // namespace

std::vector<uint16_t> key_data_for_page_key(std::string_view key, int modifiers) {
    if (held_for_the_browser(modifiers)) return {};
    if (std::optional<uint16_t> data = named_key(key)) return {*data};
    if (!is_one_character(key)) return {};
    const auto first = static_cast<uint8_t>(key[0]);
    if (first < 0x80) return first > ' ' && first < 0x7F ? std::vector<uint16_t>{key_data_for_char(first)}
                                                          : std::vector<uint16_t>{};
    std::optional<std::string> sjis = utf8_to_sjis(key);
    if (!sjis) return {};
    std::vector<uint16_t> keys;
    for (char byte : *sjis) keys.push_back(static_cast<uint8_t>(byte));
    return keys;
}
