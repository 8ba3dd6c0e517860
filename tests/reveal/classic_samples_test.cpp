// The classic generator's stereograms of the samples give their levels back.
#include <gtest/gtest.h>

#include "reveal/reveal.h"
#include "reveal_support.h"

namespace {

// The generator links each dot to the one 60 - level dots to its right; where that one is
// past the picture's edge, the stereogram holds nothing of the dot's depth.
bool held_by_stereogram(const LevelMap& truth, int x, int y) { return x + 60 - truth.at(x, y) < truth.width; }

TEST(ClassicSamples, EachSampleRevealsItsLevels) {
    for (const char* name : {"DISC", "PYRAMID", "RINGS", "RITTAI", "SCENE", "TILES"}) {
        ClassicSample sample = classic_sample(name);
        Revealed revealed = reveal_depth(sample.stereogram, {});
        ASSERT_TRUE(revealed.plan.found) << name << ": " << revealed.plan.why_not;
        EXPECT_TRUE(revealed.plan.classic) << name;
        Agreement agreed = agreement(sample.levels, levels_of(revealed.depth),
                                     [&](int x, int y) { return held_by_stereogram(sample.levels, x, y); });
        EXPECT_GE(agreed.exact, 0.95) << name << ": the very level";
    }
}

// Levels are read straight from separations, so a level revealed is the level drawn, not one
// squeezed into the range the picture happens to use.
TEST(ClassicSamples, LevelsAreTheGeneratorsOwn) {
    ClassicSample sample = classic_sample("DISC");
    LevelMap revealed = levels_of(reveal_depth(sample.stereogram, {}).depth);
    EXPECT_EQ(revealed.at(10, 10), sample.levels.at(10, 10));
    EXPECT_EQ(revealed.at(320, 120), sample.levels.at(320, 120));
    EXPECT_NE(sample.levels.at(10, 10), sample.levels.at(320, 120));
}

}  // namespace

namespace {

TEST(ClassicSamples, TheSameMapOnAnyNumberOfThreads) {
    ClassicSample sample = classic_sample("SCENE");
    RevealSettings one, many;
    one.jobs = 1;
    many.jobs = 7;
    EXPECT_EQ(reveal_depth(sample.stereogram, one).depth.grey, reveal_depth(sample.stereogram, many).depth.grey);
}

}  // namespace
