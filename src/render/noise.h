// Random dots that do not depend on which thread makes a row, nor in which order: every
// row has its own SplitMix64 stream, started from the seed and the row's number, and a dot
// takes the stream's value at its own position.
#pragma once

#include <cstdint>

inline uint64_t mix64(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint64_t golden_gamma = 0x9E3779B97F4A7C15ull;

// The start of row `row`'s stream.
inline uint64_t row_stream(uint64_t seed, int row) { return mix64(seed + golden_gamma * (uint64_t(row) + 1)); }

// The stream's value at `position`.
inline uint64_t noise_at(uint64_t stream, int position) {
    return mix64(stream + golden_gamma * (uint64_t(position) + 1));
}
