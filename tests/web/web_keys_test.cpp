// The page's key events as PC-98 key data, without a browser.
#include "platform/browser/web_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct KeyCase {
    const char* key;
    int modifiers;
    // The values in the order they are expected, or empty when the key gives no input.
    std::vector<uint16_t> expected;
};

// In values such as 0x1D61 the low byte is the character (0x61 is 'a') and the high byte the key's
// code. A character of two CP932 bytes gives two values, lead byte first. With control, alt or
// meta held, even keys that otherwise have data give nothing.
TEST(WebKeys, PageKeysGiveBiosKeyData) {
    const KeyCase cases[] = {
        {"ArrowUp", 0, {0x3A00}},
        {"ArrowLeft", 0, {0x3B00}},
        {"ArrowRight", 0, {0x3C00}},
        {"ArrowDown", 0, {0x3D00}},
        {"Enter", 0, {0x1C0D}},
        {"Escape", 0, {0x001B}},
        {"Backspace", 0, {0x0E08}},
        {"Tab", 0, {0x0F09}},
        {" ", 0, {0x3420}},
        {"a", 0, {0x1D61}},
        {"Q", 0, {0x1051}},
        {"1", 0, {0x0131}},
        {"_", 0, {0x005F}},
        {reinterpret_cast<const char*>(u8"あ"), 0, {0x82, 0xA0}},
        {reinterpret_cast<const char*>(u8"ｱ"), 0, {0xB1}},
        {reinterpret_cast<const char*>(u8"😀"), 0, {}},  // no CP932 code
        {"Shift", 0, {}},
        {"F1", 0, {}},
        {"Process", 0, {}},  // an input method at work
        {"", 0, {}},
        {"a", page_key_control, {}},
        {"ArrowUp", page_key_alt, {}},
        {"Enter", page_key_meta, {}},
    };
    for (const KeyCase& c : cases) {
        // The quotes keep the empty key and the space visible in a failure message.
        EXPECT_EQ(key_data_for_page_key(c.key, c.modifiers), c.expected) << "\"" << c.key << "\" " << c.modifiers;
    }
}

}  // namespace
