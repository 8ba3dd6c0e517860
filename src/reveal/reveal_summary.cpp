/*
 * Words a reveal's outcome as two separate lines: what was found, and why to doubt it.
 */
#include "reveal/reveal_summary.h"

#include <cmath>

namespace {

std::string dots(double count) { return std::to_string(std::lround(count)); }

}  // namespace

std::string reveal_summary(const Revealed& revealed, bool separation_given) {
    if (!revealed.plan.found) return "nothing found: " + revealed.plan.why_not + "; the depth map is flat";
    // Separations given by the caller are reported as a range even for a classic picture, since
    // reveal_depth then draws depth over that range and not in levels.
    std::string how = revealed.plan.classic && !separation_given
                          ? "the classic generator's 16 levels"
                          : "separations " + dots(revealed.plan.range.near) + " (near) to " +
                                dots(revealed.plan.range.far) + " (far) dots";
    // The dip depth is a share of chance, lower being better, so 0.2 reads as 80% clear.
    return how + ", " + dots(100 * revealed.matched_share) + "% of the dots matched, " +
           dots(100 * (1 - revealed.dip_depth)) + "% clear";
}

std::string reveal_doubt(const Revealed& revealed) {
    if (!revealed.plan.found) {
        return revealed.tiled ? "unsure: a tiled pattern, which may hide a stereogram not found (exit code 3)" : "";
    }
    if (revealed.sure) return "";
    // The first reason that holds is the one named: a tiled picture with few matches is still
    // reported as tiled.
    std::string why = revealed.tiled           ? "a tiled pattern, whose own repeat may be taken for depth"
                      : revealed.shapes_hidden ? "gaps in the matches no depth edge explains, where shapes hidden "
                                                 "from one eye may be lost"
                                               : "too few dots repeat clearly";
    return "unsure: " + why + "; the map may be wrong (exit code 3)";
}
