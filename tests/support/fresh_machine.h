// A test fixture that starts every test from a fresh machine and default program state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/keyboard/key_codes.h"

class FreshMachine : public ::testing::Test {
protected:
    void SetUp() override;
};

// BIOS key data for tests.
namespace test_keys = pc98_key;

// Installs a display that hands these keys over one at a time, each when the program
// waits for a key (as a user pressing them). When they run out it hands over ESC, so a
// loop under test cannot hang; after 200 such ESCs the test fails and the process ends.
// It is watch_keys (screen_watch.h) without a look.
void feed_keys(std::vector<uint16_t> keys);
// Typed text as key data, one key per byte.
std::vector<uint16_t> typed(const char* text);
// How many keys of the fed list the program has taken (kept by screen_watch.cpp).
int keys_taken();
