// The matcher's inner loops over a row of dots, apart so that each is built twice: for the
// vector unit every x86-64 has and for AVX2, the better chosen when the program starts.
#pragma once

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define DOTWEAVE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define DOTWEAVE_VECTOR_CLONES
#endif

constexpr uint16_t no_cost = UINT16_MAX;

// costs[x] = min(ceiling, |dr| + |dg| + |db|) of the dots left[x] and right[x], plane by plane.
void pair_cost_loop(int count, const uint8_t* red, const uint8_t* green, const uint8_t* blue, const uint8_t* right_red,
                    const uint8_t* right_green, const uint8_t* right_blue, uint8_t ceiling, uint8_t* costs);

// The same for pictures of one plane.
void grey_cost_loop(int count, const uint8_t* grey, const uint8_t* right_grey, uint8_t ceiling, uint8_t* costs);

// sums[x] += costs[x] (sign > 0) or -= costs[x].
void add_costs(int count, const uint8_t* costs, int sign, uint16_t* sums);
// sums[x] += entering[x] - leaving[x]: a window sliding down a row.
void slide_costs(int count, const uint8_t* entering, const uint8_t* leaving, uint16_t* sums);
// sums[x] = columns[x] + ... + columns[x + taps - 1]: a window across.
void window_sums(int count, int taps, const uint16_t* columns, uint16_t* sums);

// One row's window sums at step h against the best so far: the cost, its step, the costs a
// step before and after it, and in `recent` the sum over the steps since fold_recent.
void keep_best_row(int h, int count, const uint16_t* window, const uint16_t* before, uint16_t* best,
                   uint16_t* separation, uint16_t* best_before, uint16_t* best_after, uint16_t* recent);
// The same without the best cost's step and the cost after it, for the shortest clear dip,
// which takes neither.
void keep_least_row(int count, const uint16_t* window, const uint16_t* before, uint16_t* best, uint16_t* best_before,
                    uint16_t* recent);
// total[x] += recent[x], recent[x] = 0: often enough that `recent` never overflows.
void fold_recent(int count, uint16_t* recent, uint32_t* total);

// For the shortest clear dip: at step h, dots with none yet (every dot, for the longest) whose
// cost dips below both neighbours' and under half of chance (their total and recent costs
// over the steps tried) take h.
void first_dip_row(int h, int count, const uint16_t* costs, const uint16_t* next, const uint16_t* tried,
                   const uint32_t* total, const uint16_t* recent, uint16_t* first, uint16_t* last,
                   bool longest = false);
