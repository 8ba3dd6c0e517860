// The keys the program reads, as the PC-98 keyboard BIOS gives them: scan code in the high
// byte, character code in the low byte. The window, the page and key scripts all type these.
#pragma once

#include <cstdint>

namespace pc98_key {

constexpr uint16_t up = 0x3A00;
constexpr uint16_t left = 0x3B00;
constexpr uint16_t right = 0x3C00;
constexpr uint16_t down = 0x3D00;
constexpr uint16_t esc = 0x001B;
constexpr uint16_t enter = 0x1C0D;
constexpr uint16_t backspace = 0x0E08;
constexpr uint16_t tab = 0x0F09;
constexpr uint16_t space = 0x3420;

constexpr int scan_of(uint16_t key) { return key >> 8; }

}  // namespace pc98_key
