// Pictures that hold no stereogram: each says so, with a flat map of its own size.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "reveal/reveal.h"
#include "reveal_support.h"

namespace {

uint32_t grey(int value) {
    // Clamped before packing, as a value over 255 would spill into the neighbouring channel: 300
    // becomes 0xFFFFFF.
    uint32_t v = static_cast<uint32_t>(std::clamp(value, 0, 255));
    return v << 16 | v << 8 | v;
}

StereoPicture noise(int width, int height) {
    // A constant seed gives the same noise on every run, so a chance resemblance to a stereogram
    // cannot come and go.
    std::mt19937 random(7);
    return picture_of(width, height, [&](int, int) { return static_cast<uint32_t>(random() & 0xFFFFFF); });
}

// Soft shapes of light and a little grain, as a photograph has.
StereoPicture photograph(int width, int height) {
    std::mt19937 random(11);
    return picture_of(width, height, [&](int x, int y) {
        // The waves stay within 120 plus or minus 100, so even with grain of 0 to 8 the clamp in
        // grey never flattens a part.
        double light = 120 + 60 * std::sin(x / 37.0) * std::cos(y / 23.0) + 40 * std::sin((x + 2 * y) / 91.0);
        int r = static_cast<int>(light) + static_cast<int>(random() % 9);
        // Only the lowest byte is changed, by an amount growing from 0 at the left towards 254 at
        // the right, so the picture is not pure grey and its columns do not repeat exactly.
        return grey(r) ^ static_cast<uint32_t>(x * 255 / width);
    });
}

// Keeps the leftmost columns; width must not exceed the picture's own.
StereoPicture cropped(const StereoPicture& picture, int width) {
    return picture_of(width, picture.height, [&](int x, int y) { return rgb_at(picture, x, y); });
}

struct BadInput {
    const char* what;
    StereoPicture picture;
    RevealSettings settings;
    const char* told;  // in the message
};

TEST(BadInputs, NothingFoundIsSaidAndTheMapIsFlat) {
    StereoPicture sample = classic_sample("DISC").stereogram;
    RevealSettings with_separations;
    with_separations.separation = SeparationRange{45, 60};
    // Far separation 60 needs at least 120 columns, so the crop to 100 is refused for its width
    // when separations are given. Without them the same crop gets the general message.
    std::vector<BadInput> cases{
        {"random noise", noise(800, 500), {}, "does not look like a stereogram"},
        {"noise, separations given", noise(800, 500), with_separations, "does not look like a stereogram"},
        {"a photograph", photograph(900, 600), {}, "does not look like a stereogram"},
        {"a flat colour", picture_of(640, 400, [](int, int) { return 0x2080C0u; }), {}, "does not look like"},
        {"a flat colour, separations given", picture_of(640, 400, [](int, int) { return 0u; }), with_separations,
         "does not look like"},
        {"narrower than two far separations", cropped(sample, 100), with_separations, "less than twice the far"},
        {"narrower, separations not given", cropped(sample, 100), {}, "does not look like"},
        {"no dots", StereoPicture{}, {}, "does not look like"},
        {"one dot", picture_of(1, 1, [](int, int) { return 0xFFFFFFu; }), {}, "does not look like"},
        {"one row", noise(3000, 1), {}, "does not look like"},
        {"one column", noise(1, 700), {}, "does not look like"},
    };
    for (const BadInput& input : cases) {
        Revealed revealed = reveal_depth(input.picture, input.settings);
        EXPECT_FALSE(revealed.plan.found) << input.what;
        // Only a part of the message is looked for, so the rest of its wording may change.
        EXPECT_NE(revealed.plan.why_not.find(input.told), std::string::npos)
            << input.what << ": " << revealed.plan.why_not;
        // The size must hold for the picture without dots too, whose map is 0 by 0.
        EXPECT_EQ(revealed.depth.width, input.picture.width) << input.what;
        EXPECT_EQ(revealed.depth.height, input.picture.height) << input.what;
        // Flat means level 0 at every dot; an empty map passes, with 0 equal to 0.
        EXPECT_EQ(std::count(revealed.depth.grey.begin(), revealed.depth.grey.end(), 0),
                  static_cast<long>(revealed.depth.grey.size()))
            << input.what;
    }
}

// The same picture cropped only a little is still a stereogram: the refusal above is about
// width, not about cropping.
TEST(BadInputs, AWideEnoughCropIsStillRevealed) {
    StereoPicture sample = classic_sample("DISC").stereogram;
    RevealSettings settings;
    settings.separation = SeparationRange{45, 60};
    settings.linking = Linking::copy_to_right;
    // 400 columns are well over the 120 that a far separation of 60 asks for.
    EXPECT_TRUE(reveal_depth(cropped(sample, 400), settings).plan.found);
}

}  // namespace
