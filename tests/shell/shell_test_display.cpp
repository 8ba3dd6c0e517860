/*
 * Replaces the display with one that records the machine at each wait for a key and then queues
 * the next scripted key. The caller's Waits is held by pointer, so it must outlive the installed
 * display.
 */
#include "shell_test_display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/display.h"
#include "platform/sjis.h"

namespace {

struct WatchingDisplay : Display {
    Waits* waits = nullptr;
    std::vector<uint16_t> keys;
    std::size_t next = 0;
    void wait_for_key() override {
        waits->seen.push_back(machine());
        if (waits->seen.size() > 200) {
            ADD_FAILURE() << "the code under test kept waiting for keys";
            // _Exit doesn't flush the streams, so the failure text would be lost without this.
            std::fflush(nullptr);
            std::_Exit(99);
        }
        // Once the script is used up, each further wait gets Esc.
        machine().keyboard.queue.push_back(next < keys.size() ? keys[next++] : 0x001B);
    }
};

}  // namespace

void watch_waits(Waits& waits, std::vector<uint16_t> keys) {
    auto d = std::make_unique<WatchingDisplay>();
    d->waits = &waits;
    d->keys = std::move(keys);
    install_display(std::move(d));
}

std::string row_bytes(const Machine& m, int row, int column, int count) {
    std::string bytes;
    for (int c = column; c < column + count && c < text_columns; ++c) {
        const uint16_t code = m.text.codes[row * text_columns + c];
        // The left half has already given both bytes, so count is in screen cells, not characters.
        if (code & 0x8000) continue;   // right half of a double-byte character
        if (code < 0x100) {
            bytes += static_cast<char>(code);
        } else {
            const uint16_t sjis = jis_to_sjis(code);
            bytes += static_cast<char>(sjis >> 8);
            bytes += static_cast<char>(sjis & 0xFF);
        }
    }
    return bytes;
}

uint8_t attribute_of(const Machine& m, int row, int column) {
    return m.text.attributes[row * text_columns + column];
}
