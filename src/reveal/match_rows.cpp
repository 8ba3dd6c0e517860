#include "reveal/match_rows.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "reveal/pair_costs.h"

namespace {

constexpr uint16_t no_cost = UINT16_MAX;

// The best separation so far of each dot of the band, with its neighbours' costs for the refinement.
struct BestMatches {
    std::vector<uint16_t> cost, separation, before, after;
    std::vector<uint32_t> total;   // over every separation whose pair lies inside: what chance gives
    explicit BestMatches(std::size_t dots)
        : cost(dots, no_cost), separation(dots, 0), before(dots, no_cost), after(dots, no_cost), total(dots, 0) {}
};

class BandMatcher {
public:
    BandMatcher(const StereoPicture& picture, const MatchPlan& plan, int first, int end)
        : picture_(picture), plan_(plan), first_(first), end_(end), width_(picture.width),
          context_first_(std::max(0, first - plan.radius_y)),
          context_end_(std::min(picture.height, end + plan.radius_y)),
          costs_(static_cast<std::size_t>(context_end_ - context_first_) * width_),
          columns_(width_ + 2 * plan.radius_x), powers_(columns_.size()), window_(static_cast<std::size_t>(end - first) * width_),
          previous_(static_cast<std::size_t>(end - first) * width_, no_cost),
          best_(static_cast<std::size_t>(end - first) * width_), tried_(width_, 0) {
        if (plan.first_clear_dip) {
            curves_.resize(static_cast<std::size_t>(plan.highest - plan.lowest + 1) * (end - first) * width_);
        }
    }

    void run(float* separations) {
        for (int s = plan_.lowest; s <= plan_.highest; ++s) {
            pair_costs(s);
            AnchorSpan span = paired_anchors(width_, s, anchor_offset(s, plan_.linking));
            for (int x = span.first; x < span.end; ++x) ++tried_[x];
            for (int y = first_; y < end_; ++y) {
                sum_columns(y);
                uint16_t* window = &window_[static_cast<std::size_t>(y - first_) * width_];
                sum_across(window);
                keep_best(s, span, y - first_, window);
                if (plan_.first_clear_dip) std::copy_n(window, width_, &curves_[curve_index(s, y - first_, 0)]);
            }
            std::swap(previous_, window_);
        }
        for (int y = first_; y < end_; ++y) settle_row(y, separations + static_cast<std::size_t>(y - first_) * width_);
    }

private:
    uint8_t* cost_row(int y) { return &costs_[static_cast<std::size_t>(y - context_first_) * width_]; }

    void pair_costs(int s) {
        int offset = anchor_offset(s, plan_.linking);
        for (int y = context_first_; y < context_end_; ++y) pair_cost_row(picture_, y, s, offset, cost_row(y));
    }

    // The window's rows summed for each anchor, sliding down one row at a time.
    void sum_columns(int y) {
        if (y == first_) {
            std::fill(columns_.begin(), columns_.end(), 0);
            for (int row = context_first_; row < std::min(context_end_, y + plan_.radius_y + 1); ++row) add_row(row, 1);
            return;
        }
        if (y + plan_.radius_y < context_end_) add_row(y + plan_.radius_y, 1);
        if (y - plan_.radius_y - 1 >= context_first_) add_row(y - plan_.radius_y - 1, -1);
    }

    void add_row(int row, int sign) {
        const uint8_t* costs = cost_row(row);
        uint16_t* columns = columns_.data() + plan_.radius_x;
        if (sign > 0) {
            for (int x = 0; x < width_; ++x) columns[x] = static_cast<uint16_t>(columns[x] + costs[x]);
        } else {
            for (int x = 0; x < width_; ++x) columns[x] = static_cast<uint16_t>(columns[x] - costs[x]);
        }
    }

    // Sums of 1, 2, 4, ... columns, each from the one before, added up by the bits of the
    // window's width: a few passes that run in vector registers, not a running sum.
    void sum_across(uint16_t* window) {
        int width = 2 * plan_.radius_x + 1;
        int length = width_ + width - 1;
        uint16_t* __restrict power = powers_.data();
        std::copy_n(columns_.data(), length, power);
        bool started = false;
        for (int bit = 1, offset = 0; bit <= width; bit *= 2) {
            if (width & bit) {
                add_shifted(power + offset, window, started);
                started = true;
                offset += bit;
            }
            if (2 * bit > width) break;
            for (int x = 0; x + 2 * bit <= length; ++x) power[x] = static_cast<uint16_t>(power[x] + power[x + bit]);
        }
    }

    void add_shifted(const uint16_t* __restrict from, uint16_t* __restrict window, bool started) const {
        if (!started) {
            std::copy_n(from, width_, window);
            return;
        }
        for (int x = 0; x < width_; ++x) window[x] = static_cast<uint16_t>(window[x] + from[x]);
    }

    // Only anchors whose own pair lies inside: at the picture's sides, the separations that
    // would leave it say nothing about chance. Selections rather than branches, for the vector unit.
    void keep_best(int s, AnchorSpan span, int band_row, const uint16_t* __restrict window) {
        std::size_t base = static_cast<std::size_t>(band_row) * width_;
        const uint16_t* __restrict before = &previous_[base];
        uint16_t* __restrict best = &best_.cost[base];
        uint16_t* __restrict separation = &best_.separation[base];
        uint16_t* __restrict best_before = &best_.before[base];
        uint16_t* __restrict best_after = &best_.after[base];
        uint32_t* __restrict total = &best_.total[base];
        for (int x = span.first; x < span.end; ++x) total[x] += window[x];
        const uint16_t next = static_cast<uint16_t>(s - 1), here = static_cast<uint16_t>(s);
        for (int x = span.first; x < span.end; ++x) {
            uint16_t cost = window[x], held = best[x];
            uint16_t follows = separation[x] == next ? 0xFFFF : 0;
            uint16_t after = static_cast<uint16_t>((cost & follows) | (best_after[x] & ~follows));
            // Window sums stay far below no_cost, so a first cost always wins.
            uint16_t better = cost < held ? 0xFFFF : 0;
            best[x] = static_cast<uint16_t>((cost & better) | (held & ~better));
            separation[x] = static_cast<uint16_t>((here & better) | (separation[x] & ~better));
            best_before[x] = static_cast<uint16_t>((before[x] & better) | (best_before[x] & ~better));
            best_after[x] = static_cast<uint16_t>(better | after);
        }
    }

    int window_rows(int y) const {
        return std::min(picture_.height, y + plan_.radius_y + 1) - std::max(0, y - plan_.radius_y);
    }
    int window_columns(int x) const { return std::min(width_, x + plan_.radius_x + 1) - std::max(0, x - plan_.radius_x); }

    // A match is kept when it is well below chance (the mean over the separations tried),
    // chance itself is well above a flat colour's, and the separation one shorter matches
    // worse: in a smooth picture the shortest shift always matches best, and that is no repeat.
    // Near the sides, where some separations would take the pair outside the picture, fewer
    // are tried, and the fewer, the likelier one of them looks good by chance: there a match
    // must be clearer still.
    bool clear_match(std::size_t i, int pairs) const {
        uint64_t separations = tried_[i % width_];
        uint64_t searched = plan_.highest - plan_.lowest + 1;
        if (separations < 3) return false;
        uint64_t best = best_.cost[i], total = best_.total[i];
        if (best_.before[i] == no_cost || best_.before[i] <= best) return false;
        uint64_t below_chance = separations == searched ? 2 : 4;
        return below_chance * best * separations < total && 8 * total >= separations * pairs * pair_cost_ceiling;
    }

    // Between whole dots by the two lines through the neighbours' costs (the costs are sums of
    // absolute differences, so they meet in a V at the true separation).
    static float refined(int s, uint16_t cost, uint16_t before, uint16_t after) {
        if (before == no_cost || after == no_cost) return static_cast<float>(s);
        int rise_before = before - cost, rise_after = after - cost;
        int steeper = std::max(rise_before, rise_after);
        if (steeper <= 0) return static_cast<float>(s);
        return static_cast<float>(s) + static_cast<float>(rise_before - rise_after) / (2.0f * steeper);
    }

    std::size_t curve_index(int s, int band_row, int x) const {
        return (static_cast<std::size_t>(s - plan_.lowest) * (end_ - first_) + band_row) * width_ + x;
    }

    // For each dot, the shortest separation that is a dip in the costs and clearly below
    // chance; 0 where there is none. Separation by separation, so that memory is read in order
    // and the vector unit takes many dots at once.
    std::vector<uint16_t> first_clear_dips(int band_row) const {
        std::vector<uint16_t> found(width_, 0), before(width_, no_cost);
        const uint32_t* __restrict total = &best_.total[static_cast<std::size_t>(band_row) * width_];
        const uint16_t* __restrict tried = tried_.data();
        uint16_t* __restrict first = found.data();
        uint16_t* __restrict last = before.data();
        for (int s = plan_.lowest; s < plan_.highest; ++s) {
            AnchorSpan span = paired_anchors(width_, s, anchor_offset(s, plan_.linking));
            const uint16_t* __restrict costs = &curves_[curve_index(s, band_row, 0)];
            const uint16_t* __restrict next = &curves_[curve_index(s + 1, band_row, 0)];
            const uint16_t here = static_cast<uint16_t>(s);
            std::fill(last, last + span.first, no_cost);
            for (int x = span.first; x < span.end; ++x) {
                uint32_t cost = costs[x], shorter = last[x];
                uint32_t dip = (shorter != no_cost) & (cost < shorter) & (cost <= next[x]) & (first[x] == 0) &
                               (2 * cost * tried[x] < total[x]);
                first[x] = static_cast<uint16_t>(first[x] | (here & (0u - dip)));
                last[x] = static_cast<uint16_t>(cost);
            }
            std::fill(last + span.end, last + width_, no_cost);
        }
        return found;
    }

    void settle_row(int y, float* out) const {
        int rows = window_rows(y);
        std::size_t base = static_cast<std::size_t>(y - first_) * width_;
        std::vector<uint16_t> dips = plan_.first_clear_dip ? first_clear_dips(y - first_) : std::vector<uint16_t>();
        for (int x = 0; x < width_; ++x) {
            std::size_t i = base + x;
            int s = best_.separation[i];
            if (best_.cost[i] == no_cost || !clear_match(i, rows * window_columns(x))) {
                out[x] = unmatched;
                continue;
            }
            if (plan_.first_clear_dip) {
                out[x] = dips[x] ? static_cast<float>(dips[x]) : unmatched;
                continue;
            }
            out[x] = refined(s, best_.cost[i], best_.before[i], best_.after[i]);
        }
    }

    const StereoPicture& picture_;
    const MatchPlan& plan_;
    int first_, end_, width_;
    int context_first_, context_end_;
    std::vector<uint8_t> costs_;       // the context rows' pair costs at one separation
    std::vector<uint16_t> columns_;
    std::vector<uint16_t> powers_;
    std::vector<uint16_t> window_;     // the band's window sums at this separation
    std::vector<uint16_t> previous_;   // ... and at the one before
    BestMatches best_;
    std::vector<uint16_t> tried_;      // separations whose pair lies inside, by anchor
    std::vector<uint16_t> curves_;     // with first_clear_dip: every window sum, by separation
};

}  // namespace

void match_rows(const StereoPicture& picture, const MatchPlan& plan, int first, int end, float* separations) {
    if (first >= end || plan.lowest > plan.highest) return;
    BandMatcher(picture, plan, first, end).run(separations);
}
