#include "reveal/reveal_summary.h"

#include <cmath>

namespace {

std::string dots(double count) { return std::to_string(std::lround(count)); }

}  // namespace

std::string reveal_summary(const Revealed& revealed, bool separation_given) {
    if (!revealed.plan.found) return "nothing found: " + revealed.plan.why_not + "; the depth map is flat";
    std::string how = revealed.plan.faithful && !separation_given
                          ? "the faithful generator's 16 levels"
                          : "separations " + dots(revealed.plan.range.near) + " (near) to " +
                                dots(revealed.plan.range.far) + " (far) dots";
    return how + ", " + dots(100 * revealed.matched_share) + "% of the dots matched";
}
