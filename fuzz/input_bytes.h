// Reading a fuzzer's input a field at a time: numbers from its first bytes, what is left for
// the rest. Past the end every number is 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class InputBytes {
public:
    InputBytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t word() { return static_cast<uint16_t>(byte() | byte() << 8); }
    // A number from `low` to `high`.
    int in(int low, int high) { return low + static_cast<int>(word() % static_cast<unsigned>(high - low + 1)); }
    const uint8_t* rest() const { return data_ + at_; }
    std::size_t rest_size() const { return size_ - at_; }
    std::string rest_text() const { return std::string(reinterpret_cast<const char*>(rest()), rest_size()); }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};
