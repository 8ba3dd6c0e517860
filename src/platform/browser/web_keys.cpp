/*
 * Sorts a page key by a fixed order of tests: held modifiers reject it, then the named-key table
 * is searched, then a single character is accepted. ASCII gets its data from key_data_for_char,
 * and other characters go through Shift-JIS.
 */
#include "platform/browser/web_keys.h"

#include <optional>
#include <string>

#include "platform/headless/key_script.h"
#include "platform/host/sjis.h"
#include "platform/keyboard/key_codes.h"

namespace {

struct NamedKey {
    std::string_view name;
    uint16_t data;
};

// Space has to be listed here, because the ASCII branch of key_data_for_page_key takes only
// characters above it.
constexpr NamedKey named_keys[] = {
    {"ArrowUp", pc98_key::up},          {"ArrowLeft", pc98_key::left}, {"ArrowRight", pc98_key::right},
    {"ArrowDown", pc98_key::down},      {"Escape", pc98_key::esc},     {"Enter", pc98_key::enter},
    {"Backspace", pc98_key::backspace}, {"Tab", pc98_key::tab},        {" ", pc98_key::space},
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
    // The lead byte gives the UTF-8 length: 0xE3 means 3, while "Shift" gives 1 against a size of
    // 5 and fails. A continuation byte gives 0, which matches no key.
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
    if (first < 0x80)
        return first > ' ' && first < 0x7F ? std::vector<uint16_t>{key_data_for_char(first)} : std::vector<uint16_t>{};
    std::optional<std::string> sjis = utf8_to_sjis(key);
    if (!sjis) return {};
    std::vector<uint16_t> keys;
    // Without the unsigned cast, a byte such as 0x82 would become 0xFF82 where char is signed.
    for (char byte : *sjis) keys.push_back(static_cast<uint8_t>(byte));
    return keys;
}
