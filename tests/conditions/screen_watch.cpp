/*
 * Installs a display whose key wait feeds the keyboard queue, so a test can inspect the machine
 * just when the code under test has stopped for input, and reads back what that code put on the
 * text screen.
 */
#include "screen_watch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/display.h"
#include "platform/machine.h"
#include "platform/sjis.h"
#include "platform/text_screen.h"

namespace {

struct WatchingDisplay : Display {
    std::vector<uint16_t> keys;
    std::function<void(int)> look;
    std::size_t next = 0;
    int escapes = 0;

    void wait_for_key() override {
        if (next <= keys.size() && look) look(static_cast<int>(next));
        if (next < keys.size()) {
            machine().keyboard.queue.push_back(keys[next++]);
            return;
        }
        // One past the end, so look runs at the first wait after the last key and at no later one.
        next = keys.size() + 1;
        if (++escapes > 200) {
            ADD_FAILURE() << "the code under test kept waiting for keys after the watched ones ran out";
            // _Exit flushes nothing, so the failure just reported could be lost without this.
            std::fflush(nullptr);
            std::_Exit(99);
        }
        machine().keyboard.queue.push_back(0x001B);
    }
};

}  // namespace

void watch_keys(std::vector<uint16_t> keys, std::function<void(int)> look) {
    auto d = std::make_unique<WatchingDisplay>();
    d->keys = std::move(keys);
    d->look = std::move(look);
    install_display(std::move(d));
}

// Goes through uint8_t so that a negative char is not sign-extended.
uint16_t key(char c) { return static_cast<uint8_t>(c); }

std::string screen_text(int row, int column, int cells) {
    std::string text;
    for (int c = column; c < column + cells; ++c) {
        uint16_t code = text_code(row, c);
        if (code < 0x100) {
            text += static_cast<char>(code);
        } else if (!(code & 0x8000)) {
            // Cells with the top bit set are skipped, so a double-byte character gives its two
            // bytes once, high byte first.
            uint16_t sjis = jis_to_sjis(code);
            text += static_cast<char>(sjis >> 8);
            text += static_cast<char>(sjis & 0xFF);
        }
    }
    return text;
}

int row_with_attribute(int column, uint8_t attribute) {
    for (int row = 0; row < 25; ++row) {
        if (text_attribute(row, column) == attribute) return row;
    }
    return -1;
}
