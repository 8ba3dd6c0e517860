#include "fresh_machine.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/display.h"
#include "platform/machine.h"
#include "stereo/depth_settings.h"

namespace {

int taken = 0;

struct FedDisplay : Display {
    std::vector<uint16_t> keys;
    std::size_t next = 0;
    int escapes = 0;
    void wait_for_key() override {
        if (next < keys.size()) {
            ++taken;
            machine().keyboard.queue.push_back(keys[next++]);
            return;
        }
        if (++escapes > 200) {
            ADD_FAILURE() << "the code under test kept waiting for keys after the fed ones ran out";
            std::fflush(nullptr);
            std::_Exit(99);
        }
        machine().keyboard.queue.push_back(0x001B);
    }
};

}  // namespace

void FreshMachine::SetUp() {
    reset_machine();
    install_display(nullptr);
    reset_depth_settings();
    taken = 0;
}

void feed_keys(std::vector<uint16_t> keys) {
    auto d = std::make_unique<FedDisplay>();
    d->keys = std::move(keys);
    taken = 0;
    install_display(std::move(d));
}

std::vector<uint16_t> typed(const char* text) {
    std::vector<uint16_t> keys;
    for (const char* p = text; *p; ++p) keys.push_back(static_cast<uint8_t>(*p));
    return keys;
}

int keys_taken() { return taken; }
