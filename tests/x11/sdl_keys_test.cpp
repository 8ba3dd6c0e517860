// The window's key presses and typed text as PC-98 key data, without a window.
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One key press with the SDL modifier bits that were set, lock keys included.
struct PressCase {
    const char* name;
    SDL_Keycode key;
    uint16_t modifiers;
    // nullopt where the press itself must give nothing. SDL reports letters, digits and Space a
    // second time as typed text, so giving data here too would enter them twice.
    std::optional<uint16_t> expected;
};

TEST(SdlKeys, KeyPressesThatTypeNoTextGiveBiosKeyData) {
    // Ctrl keeps the key's code and cuts the letter to its low five bits: A is 0x1D41 as text and
    // 0x1D01 with Ctrl, and K, 0x4B, becomes 0x0B. Caps Lock must not disturb this, but Alt beside
    // Ctrl turns the press back into text.
    const PressCase cases[] = {
        {"Up", SDLK_UP, 0, 0x3A00},
        {"Left", SDLK_LEFT, 0, 0x3B00},
        {"Right", SDLK_RIGHT, 0, 0x3C00},
        {"Down", SDLK_DOWN, 0, 0x3D00},
        {"keypad 8 without Num Lock", SDLK_KP_8, 0, 0x3A00},
        {"keypad 4 without Num Lock", SDLK_KP_4, 0, 0x3B00},
        {"keypad 6 without Num Lock", SDLK_KP_6, 0, 0x3C00},
        {"keypad 2 without Num Lock", SDLK_KP_2, 0, 0x3D00},
        {"keypad 8 with Num Lock types a digit", SDLK_KP_8, KMOD_NUM, std::nullopt},
        {"Esc", SDLK_ESCAPE, 0, 0x001B},
        {"Return", SDLK_RETURN, 0, 0x1C0D},
        {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, 0x1C0D},
        {"Backspace", SDLK_BACKSPACE, 0, 0x0E08},
        {"Tab", SDLK_TAB, 0, 0x0F09},
        {"Ctrl+A", SDLK_a, KMOD_LCTRL, 0x1D01},
        {"Ctrl+K, the menus' up", SDLK_k, KMOD_RCTRL, 0x240B},
        {"Ctrl+Z", SDLK_z, KMOD_LCTRL | KMOD_CAPS, 0x291A},
        {"AltGr (Ctrl+Alt) with a letter types text", SDLK_q, KMOD_LCTRL | KMOD_RALT, std::nullopt},
        {"a letter comes as text", SDLK_a, 0, std::nullopt},
        {"a shifted letter comes as text", SDLK_a, KMOD_LSHIFT, std::nullopt},
        {"Space comes as text", SDLK_SPACE, 0, std::nullopt},
        {"a digit comes as text", SDLK_1, 0, std::nullopt},
        {"Ctrl with a digit", SDLK_1, KMOD_LCTRL, std::nullopt},
        {"F1", SDLK_F1, 0, std::nullopt},
        {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
    };
    for (const PressCase& c : cases) {
        EXPECT_EQ(key_data_for_key_press(c.key, c.modifiers), c.expected) << c.name;
    }
}

// The text is char8_t, so its bytes are UTF-8 whatever character set the compiler uses for plain
// literals.
struct TextCase {
    const char8_t* text;
    std::vector<uint16_t> expected;
};

// A char8_t pointer does not convert to std::string, so the same bytes are read as char, up to the
// first zero byte.
std::string bytes(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(SdlKeys, TypedTextGivesOneKeyPerByte) {
    // Bytes of a double-byte character must not be looked up as keys. The last byte of 絵 is 0x47,
    // also the letter G, yet it is expected bare, without a key code in the high byte.
    const TextCase cases[] = {
        {u8"a", {0x1D61}},
        {u8"A", {0x1D41}},
        {u8"q", {0x1071}},
        {u8"1", {0x0131}},
        {u8"0", {0x0A30}},
        {u8" ", {0x3420}},
        {u8"/", {0x002F}},
        {u8"~", {0x007E}},
        {u8"ab", {0x1D61, 0x2D62}},
        // Shift-JIS lead and trail byte, one key each.
        {u8"あ", {0x82, 0xA0}},
        {u8"元絵", {0x8C, 0xB3, 0x8A, 0x47}},
        // Half-width katakana is one byte.
        {u8"ｱ", {0xB1}},
        // CP932's own characters.
        {u8"①", {0x87, 0x40}},
        {u8"a\u3042", {0x1D61, 0x82, 0xA0}},
        // A character CP932 lacks is dropped; its neighbours are kept.
        {u8"a\U0001F600b", {0x1D61, 0x2D62}},
        {u8"\u00e9", {}},
        {u8"", {}},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(key_data_for_text(bytes(c.text)), c.expected) << bytes(c.text);
    }
}

TEST(SdlKeys, BrokenUtf8IsDroppedWithoutLosingTheRest) {
    // The literal is in two parts because a hex escape takes every hex digit that follows: "\xffb"
    // would be one escape, not a byte and the letter b.
    EXPECT_EQ(key_data_for_text("a\xff"
                                "b"),
              (std::vector<uint16_t>{0x1D61, 0x2D62}));
    // A lead byte cut off at the end of the text.
    EXPECT_EQ(key_data_for_text("a\xe3\x81"), (std::vector<uint16_t>{0x1D61}));
    // 0xE3 announces two more bytes, but "a" cannot be one of them. Only the lead byte may go;
    // skipping three bytes at once would lose "ab".
    EXPECT_EQ(key_data_for_text("\xe3"
                                "ab"),
              (std::vector<uint16_t>{0x1D61, 0x2D62}));
    // Control characters are not typed text.
    EXPECT_EQ(key_data_for_text("\t\x7f"), (std::vector<uint16_t>{}));
}

TEST(SdlKeys, AltEnterSwitchesTheFullScreen) {
    // Either Alt key counts and so does either Enter key, and Num Lock makes no difference. The
    // refusals below show that neither Enter nor Alt is enough alone.
    EXPECT_TRUE(is_full_screen_switch(SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(is_full_screen_switch(SDLK_KP_ENTER, KMOD_RALT | KMOD_NUM));
    EXPECT_FALSE(is_full_screen_switch(SDLK_RETURN, 0));
    EXPECT_FALSE(is_full_screen_switch(SDLK_RETURN, KMOD_LCTRL));
    EXPECT_FALSE(is_full_screen_switch(SDLK_a, KMOD_LALT));
}

}  // namespace
