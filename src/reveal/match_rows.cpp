#include "reveal/match_rows.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "reveal/pair_costs.h"
#include "reveal/row_loops.h"

namespace {

// The best separation so far of each dot of the band, with its neighbours' costs for the refinement.
struct BestMatches {
    std::vector<uint16_t> cost, separation, before, after;
    std::vector<uint32_t> total;   // over every separation whose pair lies inside: what chance gives
    std::vector<uint16_t> recent;  // ... its latest steps', not yet in `total`
    explicit BestMatches(std::size_t dots)
        : cost(dots, no_cost),
          separation(dots, 0),
          before(dots, no_cost),
          after(dots, no_cost),
          total(dots, 0),
          recent(dots, 0) {}
};

// Separations go in steps of an n-th of a dot: `h` counts them.
class BandMatcher {
public:
    BandMatcher(const StereoPicture& picture, const MatchPlan& plan, int first, int end)
        : picture_(picture),
          plan_(plan),
          first_(first),
          end_(end),
          width_(picture.width),
          parts_(plan.between ? static_cast<int>(plan.between->size()) + 1 : 1),
          lowest_(parts_ * plan.lowest),
          highest_(parts_ * plan.highest),
          context_first_(std::max(0, first - plan.radius_y)),
          context_end_(std::min(picture.height, end + plan.radius_y)),
          costs_(static_cast<std::size_t>(context_end_ - context_first_) * width_),
          columns_(width_ + 2 * plan.radius_x),
          window_(static_cast<std::size_t>(end - first) * width_),
          previous_(static_cast<std::size_t>(end - first) * width_, no_cost),
          best_(static_cast<std::size_t>(end - first) * width_),
          tried_(width_, 0),
          fold_every_(
              std::max(1, UINT16_MAX / ((2 * plan.radius_x + 1) * (2 * plan.radius_y + 1) * pair_cost_ceiling))) {
        if (plan.first_clear_dip) {
            dips_.assign(window_.size(), 0);
            dip_before_.assign(window_.size(), no_cost);
        }
    }

    void run(float* separations, float* shares) {
        for (int h = lowest_; h <= highest_; ++h) {
            AnchorSpan span = anchors(h);
            // The windows the steps before and after read too: a span's ends move a dot a step.
            AnchorSpan windows{std::max(0, span.first - 2), std::min(width_, span.end + 2)};
            AnchorSpan costs{std::max(0, windows.first - plan_.radius_x),
                             std::min(width_, windows.end + plan_.radius_x)};
            pair_costs(h, costs);
            for (int x = span.first; x < span.end; ++x) ++tried_[x];
            for (int y = first_; y < end_; ++y) {
                sum_columns(y, costs);
                uint16_t* window = &window_[static_cast<std::size_t>(y - first_) * width_];
                sum_across(windows, window);
                keep_best(h, span, y - first_, window);
                if (plan_.first_clear_dip && h > lowest_) look_for_dips(h - 1, y - first_, window);
            }
            std::swap(previous_, window_);
            if ((h - lowest_ + 1) % fold_every_ == 0)
                fold_recent(static_cast<int>(best_.total.size()), best_.recent.data(), best_.total.data());
        }
        fold_recent(static_cast<int>(best_.total.size()), best_.recent.data(), best_.total.data());
        for (int y = first_; y < end_; ++y) {
            std::size_t row = static_cast<std::size_t>(y - first_) * width_;
            settle_row(y, separations + row, shares ? shares + row : nullptr);
        }
    }

private:
    int steps() const { return highest_ - lowest_ + 1; }
    int part(int h) const { return h % parts_; }
    int offset(int h) const { return anchor_offset_parts(h, parts_, plan_.linking); }
    // The anchors whose pair lies inside the picture; a pair between dots reaches a dot further.
    AnchorSpan anchors(int h) const { return paired_anchors(width_, h / parts_ + (part(h) > 0), offset(h)); }

    uint8_t* cost_row(int y) { return &costs_[static_cast<std::size_t>(y - context_first_) * width_]; }

    void pair_costs(int h, AnchorSpan costs) {
        const StereoPicture& right = part(h) ? (*plan_.between)[part(h) - 1] : picture_;
        for (int y = context_first_; y < context_end_; ++y) {
            pair_cost_row(picture_, right, part(h) > 0, y, h / parts_, offset(h), costs, cost_row(y));
        }
    }

    // The window's rows summed for the anchors [costs.first, costs.end), sliding down one row
    // at a time. Those outside the picture stay 0.
    void sum_columns(int y, AnchorSpan costs) {
        int count = costs.end - costs.first;
        uint16_t* columns = columns_.data() + plan_.radius_x + costs.first;
        if (y == first_) {
            std::fill(columns, columns + count, 0);
            for (int row = context_first_; row < std::min(context_end_, y + plan_.radius_y + 1); ++row) {
                add_costs(count, cost_row(row) + costs.first, 1, columns);
            }
            return;
        }
        bool entering = y + plan_.radius_y < context_end_, leaving = y - plan_.radius_y - 1 >= context_first_;
        if (entering && leaving) {
            slide_costs(count, cost_row(y + plan_.radius_y) + costs.first,
                        cost_row(y - plan_.radius_y - 1) + costs.first, columns);
        } else if (entering) {
            add_costs(count, cost_row(y + plan_.radius_y) + costs.first, 1, columns);
        } else if (leaving) {
            add_costs(count, cost_row(y - plan_.radius_y - 1) + costs.first, -1, columns);
        }
    }

    void sum_across(AnchorSpan windows, uint16_t* window) {
        window_sums(windows.end - windows.first, 2 * plan_.radius_x + 1, columns_.data() + windows.first,
                    window + windows.first);
    }

    // Only anchors whose own pair lies inside: at the picture's sides, the separations that
    // would leave it say nothing about chance.
    void keep_best(int h, AnchorSpan span, int band_row, const uint16_t* window) {
        std::size_t at = static_cast<std::size_t>(band_row) * width_ + span.first;
        if (plan_.first_clear_dip) {
            keep_least_row(span.end - span.first, window + span.first, &previous_[at], &best_.cost[at],
                           &best_.before[at], &best_.recent[at]);
            return;
        }
        keep_best_row(h, span.end - span.first, window + span.first, &previous_[at], &best_.cost[at],
                      &best_.separation[at], &best_.before[at], &best_.after[at], &best_.recent[at]);
    }

    int window_rows(int y) const {
        return std::min(picture_.height, y + plan_.radius_y + 1) - std::max(0, y - plan_.radius_y);
    }
    int window_columns(int x) const {
        return std::min(width_, x + plan_.radius_x + 1) - std::max(0, x - plan_.radius_x);
    }

    // A match is kept when it is well below chance (the mean over the separations tried):
    // its share of chance, under the plan's most. It must also be no flat colour's, and the
    // separation one step shorter must match worse: in a smooth picture the shortest shift
    // always matches best, and that is no repeat. Near the sides, where some separations
    // would take the pair outside the picture, fewer are tried, and the fewer, the likelier
    // one of them looks good by chance: there a match counts for half.
    float share_of_chance(std::size_t i, int pairs) const {
        uint64_t separations = tried_[i % width_];
        uint64_t best = best_.cost[i], total = best_.total[i];
        if (separations < 3 || best == no_cost || best_.before[i] == no_cost || best_.before[i] <= best) return 1;
        if (8 * total < separations * pairs * pair_cost_ceiling) return 1;
        float share = static_cast<float>(best * separations) / static_cast<float>(total);
        return separations == static_cast<uint64_t>(steps()) ? share : 2 * share;
    }

    // Between steps by the two lines through the neighbours' costs (the costs are sums of
    // absolute differences, so they meet in a V at the true separation); in dots.
    float refined(int h, uint16_t cost, uint16_t before, uint16_t after) const {
        float steps = static_cast<float>(h);
        int rise_before = before - cost, rise_after = after - cost;
        int steeper = std::max(rise_before, rise_after);
        if (before != no_cost && after != no_cost && steeper > 0) {
            steps += static_cast<float>(rise_before - rise_after) / (2.0f * steeper);
        }
        return steps / static_cast<float>(parts_);
    }

    // The dip at step h, whose costs a step before and after are at hand now: chance is the
    // mean over the steps tried so far, so that no step's costs need be kept.
    void look_for_dips(int h, int band_row, const uint16_t* next) {
        AnchorSpan span = anchors(h);
        std::size_t row = static_cast<std::size_t>(band_row) * width_;
        uint16_t* before = &dip_before_[row];
        std::fill(before, before + span.first, no_cost);
        first_dip_row(h, span.end - span.first, &previous_[row + span.first], next + span.first, &tried_[span.first],
                      &best_.total[row + span.first], &best_.recent[row + span.first], &dips_[row + span.first],
                      before + span.first, plan_.longest_clear_dip);
        std::fill(before + span.end, before + width_, no_cost);
    }

    void settle_row(int y, float* out, float* shares) const {
        int rows = window_rows(y);
        std::size_t base = static_cast<std::size_t>(y - first_) * width_;
        const uint16_t* dips = plan_.first_clear_dip ? &dips_[base] : nullptr;
        for (int x = 0; x < width_; ++x) {
            std::size_t i = base + x;
            float share = share_of_chance(i, rows * window_columns(x));
            if (shares) shares[x] = share;
            if (share >= plan_.most_of_chance) {
                out[x] = unmatched;
            } else if (plan_.first_clear_dip) {
                out[x] = dips[x] ? static_cast<float>(dips[x]) / static_cast<float>(parts_) : unmatched;
            } else {
                out[x] = refined(best_.separation[i], best_.cost[i], best_.before[i], best_.after[i]);
            }
        }
    }

    const StereoPicture& picture_;
    const MatchPlan& plan_;
    int first_, end_, width_;
    int parts_, lowest_, highest_;  // separations in n-ths of a dot
    int context_first_, context_end_;
    std::vector<uint8_t> costs_;  // the context rows' pair costs at one separation
    std::vector<uint16_t> columns_;
    std::vector<uint16_t> window_;      // the band's window sums at this separation
    std::vector<uint16_t> previous_;    // ... and at the step before
    BestMatches best_;                  // separations in n-ths of a dot
    std::vector<uint16_t> tried_;       // separations whose pair lies inside, by anchor
    int fold_every_;                    // steps whose window sums `recent` holds without overflow
    std::vector<uint16_t> dips_;        // with first_clear_dip: the first dip's step, 0 before one
    std::vector<uint16_t> dip_before_;  // ... and the costs two steps back
};

}  // namespace

void match_rows(const StereoPicture& picture, const MatchPlan& plan, int first, int end, float* separations,
                float* shares) {
    if (first >= end || plan.lowest > plan.highest) return;
    BandMatcher(picture, plan, first, end).run(separations, shares);
}
