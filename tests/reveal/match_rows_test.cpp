// The matcher's running sums over rows, windows and steps against the same costs summed dot by
// dot, on small stereograms and every kind of plan the revealer makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "reveal/match_rows.h"
#include "reveal/pair_costs.h"
#include "reveal/row_loops.h"

namespace {

// Random dots, each copying the one its separation to the left: shorter in a disc.
StereoPicture stereogram(int width, int height, int planes, unsigned seed) {
    std::mt19937 random(seed);
    StereoPicture picture{width, height, {}, {}, {}};
    std::vector<std::vector<uint8_t>*> all = {&picture.red, &picture.green, &picture.blue};
    // With one plane only red is filled and green and blue stay empty, which is how pair_cost
    // recognises a picture of a single channel.
    all.resize(static_cast<std::size_t>(planes));
    for (std::vector<uint8_t>* plane : all) plane->resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Separation 11 inside a disc of radius height / 3, 14 outside; for 17 rows the radius
            // is 5 after integer division.
            int s = std::hypot(x - width / 2, y - height / 2) < height / 3 ? 11 : 14;
            for (std::vector<uint8_t>* plane : all) {
                uint8_t& dot = (*plane)[static_cast<std::size_t>(y) * width + x];
                // Copies from a dot already written in the same row, so x has to run upwards.
                dot = x >= s ? (*plane)[static_cast<std::size_t>(y) * width + x - s] : static_cast<uint8_t>(random());
            }
        }
    }
    return picture;
}

// Each dot's match worked out alone: every window summed pair by pair at every step.
class ByHand {
public:
    // The pictures in between hold the fractions of a dot, so two of them mean steps of a third.
    // Picture and plan are kept by reference and must outlive this object.
    ByHand(const StereoPicture& picture, const MatchPlan& plan)
        : picture_(picture), plan_(plan), parts_(plan.between ? static_cast<int>(plan.between->size()) + 1 : 1) {}

    float separation(int x, int y, float& share) const {
        // Steps count parts of a dot: separations 9 to 16 in thirds are steps 27 to 48.
        int lowest = parts_ * plan_.lowest, highest = parts_ * plan_.highest;
        int tried = 0, best = no_cost, best_step = 0, before = no_cost, dip = 0;
        uint64_t total = 0;
        for (int h = lowest; h <= highest; ++h) {
            if (!inside(h, x)) continue;
            int cost = window(h, x, y);
            ++tried, total += static_cast<uint64_t>(cost);
            // The strict comparison keeps the smallest separation when costs tie. The cost one
            // step below is kept to see whether the best one is a real dip.
            if (cost < best) best = cost, best_step = h, before = h > lowest ? window(h - 1, x, y) : no_cost;
        }
        int after = best_step < highest && inside(best_step + 1, x) ? window(best_step + 1, x, y) : no_cost;
        if (plan_.first_clear_dip) dip = first_dip(x, y);
        // The number of dots in the window after the picture's edges cut it: with radius_y 3, row
        // 0 has only 4 rows.
        int pairs = (std::min(picture_.height, y + plan_.radius_y + 1) - std::max(0, y - plan_.radius_y)) *
                    (std::min(picture_.width, x + plan_.radius_x + 1) - std::max(0, x - plan_.radius_x));
        share = 1;
        // Share stays 1, no better than chance, unless three steps were tried, the cost falls into
        // the best step, and the mean cost per pair is at least an eighth of the ceiling. The last
        // condition keeps out nearly flat areas, where every step fits.
        if (tried >= 3 && best != no_cost && before != no_cost && before > best &&
            8 * total >= static_cast<uint64_t>(tried) * pairs * pair_cost_ceiling) {
            // The best cost over the mean cost: best 50 with 10 steps totalling 2000 gives 500 /
            // 2000 = 0.25. It doubles to 0.5 when the picture's edge kept some steps from being
            // tried.
            share = static_cast<float>(static_cast<uint64_t>(best) * tried) / static_cast<float>(total);
            if (tried != highest - lowest + 1) share *= 2;
        }
        if (share >= plan_.most_of_chance) return unmatched;
        if (plan_.first_clear_dip) return dip ? static_cast<float>(dip) / static_cast<float>(parts_) : unmatched;
        float steps = static_cast<float>(best_step);
        int rise_before = before - best, rise_after = after - best, steeper = std::max(rise_before, rise_after);
        // Moves the answer towards the cheaper neighbour, by at most half a step when both rises
        // are positive. Best step 12 with rises of 30 before and 10 after gives 12 + 20 / 60 =
        // 12.33. Without both neighbours the whole step stands.
        if (before != no_cost && after != no_cost && steeper > 0)
            steps += static_cast<float>(rise_before - rise_after) / (2.0f * steeper);
        return steps / static_cast<float>(parts_);
    }

private:
    int offset(int h) const { return anchor_offset_parts(h, parts_, plan_.linking); }
    bool inside(int h, int x) const {
        // A fraction reaches into the next dot, so the span is asked for the separation rounded
        // up: step 7 in thirds needs 3 dots.
        AnchorSpan span = paired_anchors(picture_.width, h / parts_ + (h % parts_ > 0), offset(h));
        return x >= span.first && x < span.end;
    }
    int pair_cost(int h, int x, int y) const {
        // A pair that does not fit in the picture costs the most a pair can, so windows over the
        // edge stay comparable between steps.
        if (!inside(h, x)) return pair_cost_ceiling;
        // The remainder picks the shifted picture and the quotient the whole dots: step 7 in
        // thirds reads between[0], 2 dots to the right.
        const StereoPicture& right = h % parts_ ? (*plan_.between)[h % parts_ - 1] : picture_;
        std::size_t left_at = static_cast<std::size_t>(y) * picture_.width + x - offset(h);
        std::size_t right_at = left_at + h / parts_;
        int sum = 0;
        for (auto plane : {&StereoPicture::red, &StereoPicture::green, &StereoPicture::blue}) {
            if ((picture_.*plane).empty()) continue;
            sum += std::abs((picture_.*plane)[left_at] - (right.*plane)[right_at]);
        }
        return std::min(sum, pair_cost_ceiling);
    }
    int window(int h, int x, int y) const {
        int sum = 0;
        for (int yy = std::max(0, y - plan_.radius_y); yy <= std::min(picture_.height - 1, y + plan_.radius_y); ++yy) {
            for (int xx = std::max(0, x - plan_.radius_x); xx <= std::min(picture_.width - 1, x + plan_.radius_x);
                 ++xx) {
                sum += pair_cost(h, xx, yy);
            }
        }
        return sum;
    }
    // The first step under half of chance (the mean over the steps tried up to the next one)
    // whose cost is below the step before's and no more than the next one's.
    int first_dip(int x, int y) const {
        int lowest = parts_ * plan_.lowest, highest = parts_ * plan_.highest;
        uint64_t total = 0, tried = 0;
        for (int h = lowest; h <= highest; ++h) {
            if (inside(h, x)) total += static_cast<uint64_t>(window(h, x, y)), ++tried;
            // A step can be judged only once the next one's cost is known, so the loop runs one
            // ahead. The lowest and highest steps are therefore never returned.
            int at = h - 1;
            if (at <= lowest || !inside(at, x) || !inside(at - 1, x)) continue;
            int cost = window(at, x, y);
            // Costs are compared with half the mean without dividing: after 4 steps totalling 800,
            // a cost of 90 passes because 2 * 90 * 4 = 720.
            if (cost < window(at - 1, x, y) && cost <= window(h, x, y) && 2 * cost * tried < total) return at;
        }
        // 0 can stand for no dip because the plans tested here start at separation 2 or more.
        return 0;
    }

    const StereoPicture& picture_;
    const MatchPlan& plan_;
    int parts_;
};

struct PlanCase {
    const char* what;
    int planes;
    int parts;  // steps a dot
    Linking linking;
    // In whole dots, whatever the number of parts.
    int lowest, highest;
    int radius_y;
    bool first_clear_dip;
    int band;  // rows matched together
};

TEST(MatchRows, RunningSumsEqualSumsTakenDotByDot) {
    const int width = 72, height = 17;
    std::vector<PlanCase> cases = {
        {"whole dots, linked about the middle", 3, 1, Linking::symmetric, 8, 20, 3, false, 16},
        {"half dots, every separation to half the width", 1, 2, Linking::copy_to_right, 2, width / 2, 2, true, 4},
        {"thirds of a dot, copied from the left", 3, 3, Linking::copy_from_left, 9, 16, 3, false, 5},
        {"separations reaching the whole width", 1, 1, Linking::symmetric, 2, width - 1, 3, true, 1},
    };
    for (const PlanCase& c : cases) {
        StereoPicture picture = stereogram(width, height, c.planes, 7);
        std::vector<StereoPicture> between;
        for (int part = 1; part < c.parts; ++part) between.push_back(part_dot_on(picture, part, c.parts));
        MatchPlan plan;
        plan.lowest = c.lowest, plan.highest = c.highest, plan.linking = c.linking, plan.radius_y = c.radius_y;
        plan.first_clear_dip = c.first_clear_dip;
        // The plan only points at the pictures, so `between` must live until both the matcher and
        // ByHand are done.
        plan.between = c.parts > 1 ? &between : nullptr;
        std::vector<float> found(static_cast<std::size_t>(width) * height), shares(found.size());
        for (int first = 0; first < height; first += c.band) {
            std::size_t at = static_cast<std::size_t>(first) * width;
            // Each band writes from its own first row on, and the last may be shorter: bands of 5
            // in 17 rows end with rows 15 and 16. Results must not depend on where bands are cut.
            match_rows(picture, plan, first, std::min(height, first + c.band), &found[at], &shares[at]);
        }
        ByHand by_hand(picture, plan);
        int matched = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                float share = 0;
                float expected = by_hand.separation(x, y, share);
                std::size_t i = static_cast<std::size_t>(y) * width + x;
                // Floats are compared exactly, so ByHand has to round as the matcher does;
                // reordering its arithmetic can fail this.
                ASSERT_EQ(found[i], expected) << c.what << " at " << x << "," << y;
                ASSERT_EQ(shares[i], share) << c.what << " at " << x << "," << y;
                matched += expected != unmatched;
            }
        }
        // At least 409 of the 1224 dots must match, or agreement would mostly be about unmatched
        // ones.
        EXPECT_GT(matched, width * height / 3) << c.what << ": too few matches to tell";
    }
}

}  // namespace
