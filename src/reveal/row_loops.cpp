/*
 * Inner loops of the stereo matching, each working along one row in buffers the caller owns. They
 * run from byte costs of pairs, through 16-bit sums over rows and then across columns, to the
 * choice of a separation for each dot. The choosing loops take one separation per call and carry
 * their state between calls in the caller's arrays, so the order of calls matters. Buffers marked
 * __restrict must not overlap where one is written.
 */
#include "reveal/row_loops.h"

namespace {

// In bytes throughout, so that the vector unit takes many dots at once.
inline uint8_t distance(uint8_t a, uint8_t b) {
    // The smaller is taken from the larger because a negative difference would wrap in a byte.
    return a > b ? static_cast<uint8_t>(a - b) : static_cast<uint8_t>(b - a);
}

}  // namespace

DOTWEAVE_VECTOR_CLONES
void pair_cost_loop(int count, const uint8_t* __restrict red, const uint8_t* __restrict green,
                    const uint8_t* __restrict blue, const uint8_t* __restrict right_red,
                    const uint8_t* __restrict right_green, const uint8_t* __restrict right_blue, uint8_t ceiling,
                    uint8_t* __restrict costs) {
    for (int i = 0; i < count; ++i) {
        // Three differences can reach 765, so they are summed in 16 bits; the cap then brings the
        // result back into a byte.
        uint16_t difference = static_cast<uint16_t>(
            distance(red[i], right_red[i]) + distance(green[i], right_green[i]) + distance(blue[i], right_blue[i]));
        costs[i] = static_cast<uint8_t>(difference < ceiling ? difference : ceiling);
    }
}

DOTWEAVE_VECTOR_CLONES
void grey_cost_loop(int count, const uint8_t* __restrict grey, const uint8_t* __restrict right_grey, uint8_t ceiling,
                    uint8_t* __restrict costs) {
    for (int i = 0; i < count; ++i) {
        uint8_t difference = distance(grey[i], right_grey[i]);
        costs[i] = difference < ceiling ? difference : ceiling;
    }
}

DOTWEAVE_VECTOR_CLONES
void add_costs(int count, const uint8_t* __restrict costs, int sign, uint16_t* __restrict sums) {
    // Tested once, outside the loops; a sign of zero subtracts. Taking away a row that was added
    // earlier restores the sum exactly.
    if (sign > 0) {
        for (int x = 0; x < count; ++x) sums[x] = static_cast<uint16_t>(sums[x] + costs[x]);
    } else {
        for (int x = 0; x < count; ++x) sums[x] = static_cast<uint16_t>(sums[x] - costs[x]);
    }
}

DOTWEAVE_VECTOR_CLONES
void slide_costs(int count, const uint8_t* __restrict entering, const uint8_t* __restrict leaving,
                 uint16_t* __restrict sums) {
    // Moves a running sum on by one row without adding up the whole window again; the leaving row
    // must be one already in the sum.
    for (int x = 0; x < count; ++x) sums[x] = static_cast<uint16_t>(sums[x] + entering[x] - leaving[x]);
}

// Seven taps, the matcher's window, in one pass of registers; any other width tap by tap.
DOTWEAVE_VECTOR_CLONES
void window_sums(int count, int taps, const uint16_t* __restrict columns, uint16_t* __restrict sums) {
    if (taps == 7) {
        for (int x = 0; x < count; ++x) {
            sums[x] = static_cast<uint16_t>(columns[x] + columns[x + 1] + columns[x + 2] + columns[x + 3] +
                                            columns[x + 4] + columns[x + 5] + columns[x + 6]);
        }
        return;
    }
    // Either way, columns must hold count + taps - 1 entries: with 5 taps the last sum reads
    // columns[count + 3].
    for (int x = 0; x < count; ++x) sums[x] = columns[x];
    for (int tap = 1; tap < taps; ++tap) {
        for (int x = 0; x < count; ++x) sums[x] = static_cast<uint16_t>(sums[x] + columns[x + tap]);
    }
}

// Selections rather than branches, for the vector unit.
DOTWEAVE_VECTOR_CLONES
void keep_best_row(int h, int count, const uint16_t* __restrict window, const uint16_t* __restrict before,
                   uint16_t* __restrict best, uint16_t* __restrict separation, uint16_t* __restrict best_before,
                   uint16_t* __restrict best_after, uint16_t* __restrict recent) {
    // Separations must come in rising steps of one, as a best held at h - 1 takes this call's cost
    // as its neighbour after.
    const uint16_t next = static_cast<uint16_t>(h - 1), here = static_cast<uint16_t>(h);
    for (int x = 0; x < count; ++x) {
        uint16_t cost = window[x], held = best[x];
        // Only 16 bits wide, so it must be folded into the total before it can wrap: a 7 x 7
        // window at the ceiling of 128 sums to 6272, which fits ten times but not eleven.
        recent[x] = static_cast<uint16_t>(recent[x] + cost);
        uint16_t follows = separation[x] == next ? 0xFFFF : 0;
        uint16_t after = static_cast<uint16_t>((cost & follows) | (best_after[x] & ~follows));
        // Window sums stay far below no_cost, so a first cost always wins.
        uint16_t better = cost < held ? 0xFFFF : 0;
        // The comparison is strict, so of equal costs the shorter separation stays.
        best[x] = static_cast<uint16_t>((cost & better) | (held & ~better));
        separation[x] = static_cast<uint16_t>((here & better) | (separation[x] & ~better));
        best_before[x] = static_cast<uint16_t>((before[x] & better) | (best_before[x] & ~better));
        // A new best has no cost after it yet and gets 0xFFFF until the next call. Costs 50, 30,
        // 40 at separations 10, 11, 12 end with best 30 at 11 and 40 after it; a best at the last
        // separation keeps 0xFFFF.
        best_after[x] = static_cast<uint16_t>(better | after);
    }
}

DOTWEAVE_VECTOR_CLONES
void keep_least_row(int count, const uint16_t* __restrict window, const uint16_t* __restrict before,
                    uint16_t* __restrict best, uint16_t* __restrict best_before, uint16_t* __restrict recent) {
    // The same choice as keep_best_row, but with neither the winning separation nor the cost after
    // it recorded.
    for (int x = 0; x < count; ++x) {
        uint16_t cost = window[x], held = best[x];
        recent[x] = static_cast<uint16_t>(recent[x] + cost);
        uint16_t better = cost < held ? 0xFFFF : 0;
        best[x] = static_cast<uint16_t>((cost & better) | (held & ~better));
        best_before[x] = static_cast<uint16_t>((before[x] & better) | (best_before[x] & ~better));
    }
}

DOTWEAVE_VECTOR_CLONES
void fold_recent(int count, uint16_t* __restrict recent, uint32_t* __restrict total) {
    for (int x = 0; x < count; ++x) total[x] += recent[x];
    // Cleared so that the next fold does not count the same costs twice.
    for (int x = 0; x < count; ++x) recent[x] = 0;
}

// Most dots find their dip early and are done: a block of them all done is passed over.
DOTWEAVE_VECTOR_CLONES
void first_dip_row(int h, int count, const uint16_t* __restrict costs, const uint16_t* __restrict next,
                   const uint16_t* __restrict tried, const uint32_t* __restrict total,
                   const uint16_t* __restrict recent, uint16_t* __restrict first, uint16_t* __restrict last,
                   bool longest) {
    constexpr int block = 64;
    const uint16_t here = static_cast<uint16_t>(h);
    const uint32_t again = longest;
    for (int start = 0; start < count; start += block) {
        int end = start + block < count ? start + block : count;
        uint16_t open = 0;
        // Zero in first means no dip taken yet, so separation 0 itself cannot be recorded.
        for (int x = start; x < end; ++x) open |= first[x] == 0;
        // The longest dip is never done.
        if (!open && !longest) continue;
        for (int x = start; x < end; ++x) {
            uint32_t cost = costs[x], shorter = last[x];
            // A dip is lower than the cost one separation shorter, no higher than the next, and
            // under half the mean: cost 30 over 10 tried needs a sum above 600. On a flat bottom
            // its first separation wins. The first separation tried has no shorter cost to compare
            // with and is never a dip.
            uint32_t dip = (shorter != no_cost) & (cost < shorter) & (cost <= next[x]) & (again | (first[x] == 0)) &
                           (2 * cost * tried[x] < total[x] + recent[x]);
            // Turns 1 into all ones and 0 into zero, a mask for the selection below.
            uint16_t take = static_cast<uint16_t>(0u - dip);
            first[x] = static_cast<uint16_t>((here & take) | (first[x] & ~take));
            // Goes stale in blocks passed over, which does no harm: their dots can take no further
            // dip.
            last[x] = static_cast<uint16_t>(cost);
        }
    }
}
