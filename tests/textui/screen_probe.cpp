/*
 * Installs a display that copies the screen and hands over one key whenever the code under test
 * waits, and reads the text screen back for comparison. probe_keys has to run before the code that
 * waits; seen_screens then gives the copies until the next probe_keys clears them.
 */
#include "screen_probe.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/display.h"
#include "platform/sjis.h"

namespace {

std::vector<SeenScreen> screens;

struct ProbingDisplay : Display {
    std::vector<uint16_t> keys;
    std::size_t next = 0;
    int escapes = 0;
    void wait_for_key() override {
        screens.push_back({machine().text, machine().graphics.palette});
        if (next < keys.size()) {
            machine().keyboard.queue.push_back(keys[next++]);
            return;
        }
        // Once the fed keys are gone, ESC follows, so that menus can end. Code that ignores it
        // would wait forever, so after 200 of them the process ends; _Exit need not flush open
        // streams, hence the fflush.
        if (++escapes > 200) {
            ADD_FAILURE() << "the code under test kept waiting for keys after the fed ones ran out";
            std::fflush(nullptr);
            std::_Exit(99);
        }
        machine().keyboard.queue.push_back(0x001B);
    }
};

}  // namespace

void probe_keys(std::vector<uint16_t> keys) {
    screens.clear();
    auto d = std::make_unique<ProbingDisplay>();
    d->keys = std::move(keys);
    install_display(std::move(d));
}

const std::vector<SeenScreen>& seen_screens() { return screens; }

// The cast to uint8_t prevents sign extension where char is signed: 83h stays 0x0083 instead of
// becoming 0xFF83.
uint16_t key(char c) { return static_cast<uint8_t>(c); }

std::string shown_text(const TextState& text, int row, int column, int cells) {
    std::string bytes;
    for (int c = column; c < column + cells; ++c) {
        // A double-byte character takes two cells. The first gives both bytes and the second,
        // marked by 8000h, gives none, so bytes and cells agree in number.
        const uint16_t code = text.codes[row * text_columns + c];
        if (code < 0x100) {
            bytes.push_back(static_cast<char>(code));
        } else if (!(code & 0x8000)) {
            const uint16_t sjis = jis_to_sjis(code);
            bytes.push_back(static_cast<char>(sjis >> 8));
            bytes.push_back(static_cast<char>(sjis & 0xFF));
        }
    }
    return bytes;
}

std::string shown_text(int row, int column, int cells) { return shown_text(machine().text, row, column, cells); }

void fill_screen_with_pattern() {
    // Codes run from 21h to 7Ah, all single-byte, and repeat after 90 cells, which is not the
    // length of a row, so cells above each other differ.
    for (int i = 0; i < text_columns * text_rows; ++i) {
        machine().text.codes[i] = static_cast<uint16_t>(0x21 + i % 90);
        machine().text.attributes[i] = static_cast<uint8_t>(i * 7);
    }
}

void expect_same_screen(const TextState& before) {
    int differing = 0;
    for (int i = 0; i < text_columns * text_rows; ++i) {
        const bool same = machine().text.codes[i] == before.codes[i] &&
                          machine().text.attributes[i] == before.attributes[i];
        // The first five differing cells are named; further ones are passed over to keep the
        // output short.
        if (same || ++differing > 5) continue;
        ADD_FAILURE() << "cell row " << i / text_columns << " column " << i % text_columns << ": code "
                      << machine().text.codes[i] << " attribute " << int(machine().text.attributes[i])
                      << ", was code " << before.codes[i] << " attribute " << int(before.attributes[i]);
    }
}
