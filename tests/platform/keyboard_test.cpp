#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "fresh_machine.h"
#include "platform/display/display.h"
#include "platform/keyboard/keyboard.h"
#include "platform/machine.h"

namespace {

// A keyboard whose keys arrive either on a poll or on a wait, and which counts both.
// Its wait returns even without a key, so a wrong wait shows as a count, not a hang.
struct TestKeyboard : Display {
    std::deque<uint16_t> on_poll;
    std::deque<uint16_t> on_wait;
    int polls = 0;
    int waits = 0;
    void poll_keys() override {
        ++polls;
        if (!on_poll.empty()) {
            machine().keyboard.queue.push_back(on_poll.front());
            on_poll.pop_front();
        }
    }
    void wait_for_key() override {
        ++waits;
        if (!on_wait.empty()) {
            machine().keyboard.queue.push_back(on_wait.front());
            on_wait.pop_front();
        }
    }
};

class Keyboard : public FreshMachine {
protected:
    TestKeyboard* keyboard = nullptr;
    void SetUp() override {
        FreshMachine::SetUp();
        auto d = std::make_unique<TestKeyboard>();
        keyboard = d.get();
        install_display(std::move(d));
    }
    void TearDown() override { install_display(nullptr); }
    std::deque<uint16_t>& queue() { return machine().keyboard.queue; }
};

TEST_F(Keyboard, SenseNeverWaits) {
    EXPECT_EQ(bios_key_sense(), 0);
    EXPECT_EQ(keyboard->polls, 1);
    EXPECT_EQ(keyboard->waits, 0);
}

TEST_F(Keyboard, SenseLeavesTheKeyWaiting) {
    keyboard->on_poll = {test_keys::up};
    EXPECT_EQ(bios_key_sense(), test_keys::up);
    EXPECT_EQ(bios_key_sense(), test_keys::up);
    EXPECT_EQ(keyboard->polls, 1);  // the second look found the key already queued
    EXPECT_EQ(bios_key_read(), test_keys::up);
    EXPECT_EQ(keyboard->waits, 0);
    EXPECT_TRUE(queue().empty());
}

TEST_F(Keyboard, ReadWaitsUntilAKeyComes) {
    keyboard->on_wait = {test_keys::enter, test_keys::esc};
    EXPECT_EQ(bios_key_read(), test_keys::enter);
    EXPECT_EQ(keyboard->waits, 1);
    EXPECT_EQ(bios_key_read(), test_keys::esc);
    EXPECT_EQ(keyboard->waits, 2);
    EXPECT_EQ(keyboard->polls, 0);
}

TEST_F(Keyboard, ReadTakesTypedAheadKeysInTurnWithoutWaiting) {
    queue() = {test_keys::down, test_keys::space};
    EXPECT_EQ(bios_key_read(), test_keys::down);
    EXPECT_EQ(bios_key_read(), test_keys::space);
    EXPECT_EQ(keyboard->waits, 0);
}

TEST_F(Keyboard, ConsoleWaitingPollsThenWaitsOnce) {
    struct Case {
        std::deque<uint16_t> on_poll, on_wait, queued;
        int waiting, polls, waits;
    };
    const Case cases[] = {
        {{}, {}, {'a'}, 1, 0, 0},  // a key waits: no need to look
        {{'a'}, {}, {}, 1, 1, 0},  // the poll found one
        {{}, {'a'}, {}, 1, 1, 1},  // the wait brought one
        {{}, {}, {}, 0, 1, 1},     // nothing came: asked again later
    };
    for (const Case& c : cases) {
        reset_machine();
        keyboard->on_poll = c.on_poll;
        keyboard->on_wait = c.on_wait;
        keyboard->polls = keyboard->waits = 0;
        queue() = c.queued;
        EXPECT_EQ(console_key_waiting() != 0, c.waiting != 0);
        EXPECT_EQ(keyboard->polls, c.polls);
        EXPECT_EQ(keyboard->waits, c.waits);
        EXPECT_EQ(queue().size(), static_cast<std::size_t>(c.waiting));  // nothing taken
    }
}

TEST_F(Keyboard, ConsoleReadsTheCharacterByte) {
    queue() = {test_keys::enter, test_keys::left, 0x0082, test_keys::backspace};
    keyboard->on_wait = {test_keys::esc};
    EXPECT_EQ(console_read_char(), 13);
    EXPECT_EQ(console_read_char(), 0);     // a cursor key has no character
    EXPECT_EQ(console_read_char(), 0x82);  // a CP932 byte, never negative
    EXPECT_EQ(console_read_char(), 8);
    EXPECT_EQ(keyboard->waits, 0);
    EXPECT_EQ(console_read_char(), 27);
    EXPECT_EQ(keyboard->waits, 1);
}

TEST_F(Keyboard, BiosAndConsoleShareOneQueue) {
    queue() = {test_keys::enter};
    EXPECT_EQ(bios_key_sense(), test_keys::enter);
    EXPECT_NE(console_key_waiting(), 0);
    EXPECT_EQ(console_read_char(), 13);
    EXPECT_EQ(bios_key_sense(), 0);
}

TEST_F(Keyboard, FedKeysArriveOneAtATime) {
    feed_keys({test_keys::up, test_keys::enter});
    EXPECT_EQ(bios_key_sense(), 0);  // a fed key comes only when the program waits
    EXPECT_EQ(bios_key_read(), test_keys::up);
    EXPECT_EQ(bios_key_read(), test_keys::enter);
    EXPECT_EQ(keys_taken(), 2);
}

}  // namespace
