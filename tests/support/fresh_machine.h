// A test fixture that starts every test from a fresh machine and default program state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

class FreshMachine : public ::testing::Test {
protected:
    void SetUp() override;
};

// BIOS key data for tests.
namespace test_keys {
constexpr uint16_t enter = 0x1C0D;
constexpr uint16_t esc = 0x001B;
constexpr uint16_t space = 0x3420;
constexpr uint16_t backspace = 0x0E08;
constexpr uint16_t up = 0x3A00;
constexpr uint16_t left = 0x3B00;
constexpr uint16_t right = 0x3C00;
constexpr uint16_t down = 0x3D00;
}  // namespace test_keys

// Installs a display that hands these keys over one at a time, each when the program
// waits for a key (as a user pressing them). When they run out it hands over ESC, so a
// loop under test cannot hang; after 200 such ESCs the test fails and the process ends.
// It is watch_keys (screen_watch.h) without a look.
void feed_keys(std::vector<uint16_t> keys);
// Typed text as key data, one key per byte.
std::vector<uint16_t> typed(const char* text);
// How many keys of the fed list the program has taken (kept by screen_watch.cpp).
int keys_taken();
