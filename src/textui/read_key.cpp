#include "textui/menu_window.h"

#include "platform/keyboard/key_codes.h"
#include "platform/keyboard/keyboard.h"

namespace {
constexpr int scan_up = pc98_key::scan_of(pc98_key::up);
constexpr int scan_left = pc98_key::scan_of(pc98_key::left);
constexpr int scan_right = pc98_key::scan_of(pc98_key::right);
constexpr int scan_down = pc98_key::scan_of(pc98_key::down);
}  // namespace

int read_key() {
    // A menu acts only on keys pressed while it is on the screen; anything typed during
    // a long operation would otherwise pick items the user never saw.
    while (bios_key_sense() != 0) bios_key_read();
    const int key = bios_key_read();
    const int ch = key & 0xFF;
    const int scan = (key >> 8) & 0xFF;
    if (ch != 0) return ch;
    switch (scan) {
        case scan_up: return 11;
        case scan_left: return 8;
        case scan_right: return 12;
        case scan_down: return 10;
        default: return 0;
    }
}
