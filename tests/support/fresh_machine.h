// A test fixture that starts every test from a fresh machine and default program state.
#pragma once

#include <gtest/gtest.h>

class FreshMachine : public ::testing::Test {
protected:
    void SetUp() override;
};

// Queues BIOS key data as if typed ahead.
void queue_keys(std::initializer_list<uint16_t> keys);
