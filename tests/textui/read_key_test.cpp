/*
 * Feeds raw key data to read_key and checks the code it gives back, including what happens to keys
 * that were queued before the call.
 */
#include <gtest/gtest.h>

#include "fresh_machine.h"
#include "platform/machine.h"
#include "textui/menu_window.h"

namespace {

using ReadKey = FreshMachine;

TEST_F(ReadKey, MapsKeyData) {
    struct Case {
        const char* name;
        uint16_t data;
        int code;
    };
    // The low byte is the character and the high byte the scan code. A character other than zero
    // decides: 0x1E61 gives 61h, 'a', and 0x3A41 gives 'A' in spite of its scan code.
    const Case cases[] = {
        {"up", test_keys::up, 11},
        {"left", test_keys::left, 8},
        {"right", test_keys::right, 12},
        {"down", test_keys::down, 10},
        {"return", test_keys::enter, 13},
        {"esc", test_keys::esc, 27},
        {"space", test_keys::space, 32},
        {"letter", 0x1E61, 'a'},
        {"backspace acts as left", test_keys::backspace, 8},
        {"character 10 acts as down", 0x000A, 10},
        {"character 11 acts as up", 0x000B, 11},
        {"character 12 acts as right", 0x000C, 12},
        {"a cursor scan code with a character is that character", 0x3A41, 'A'},
        {"a key without a character code", 0x6200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        feed_keys({c.data});
        EXPECT_EQ(read_key(), c.code);
    }
}

TEST_F(ReadKey, DropsKeysTypedAhead) {
    // Put straight into the queue, these keys are there before read_key waits. Only ESC, handed
    // over during the wait, may count.
    machine().keyboard.queue = {test_keys::enter, 0x1E61, test_keys::down};
    feed_keys({test_keys::esc});
    EXPECT_EQ(read_key(), 27);
    EXPECT_TRUE(machine().keyboard.queue.empty());
    EXPECT_EQ(keys_taken(), 1);
}

}  // namespace
