// The random-dot stereogram generator: page 0's source picture into page 1.
#pragma once

#include <cstdint>
#include <functional>

struct RunRecord {
    uint16_t x_first;
    uint16_t y;
    uint16_t x_last;
    uint8_t colour;
};

constexpr int run_buffer_capacity = 8000;
constexpr int run_flush_threshold = 7000;
constexpr int line_colour_positions = 701;

// 1 when its buffers cannot be had (nothing drawn), else 0.
int make_stereogram();
void flush_runs(const RunRecord* records, int count);

void seed_random(uint32_t seed);
int draw_random();  // 0..32767
int colour_dot();
int mono_dot();

// Test seam: called by flush_runs with each batch before it is drawn; empty to stop.
using FlushObserver = std::function<void(const RunRecord* records, int count)>;
void set_flush_observer(FlushObserver observer);
bool flush_observed();
