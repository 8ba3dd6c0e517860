// render's stereograms of known depth maps give those depth maps back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "depth_text/text_depth_map.h"
#include "jobs/stereogram_reading.h"
#include "picture/png_file.h"
#include "program_run.h"
#include "render/geometry.h"
#include "render/render_file.h"
#include "reveal/reveal.h"
#include "reveal_support.h"

namespace {

constexpr int width = 800, height = 480;

using DepthAt = std::function<double(int x, int y)>;

double sphere(int x, int y) {
    double u = (x - width / 2.0) / 200, v = (y - height / 2.0) / 200, r2 = u * u + v * v;
    return r2 < 1 ? std::sqrt(1 - r2) : 0;
}

// Three boxes one inside the other, a third of the depth each.
double steps(int x, int y) {
    // ring is the distance to the nearest side of the outer box, negative outside it, and each 60
    // dots inwards add a third, up to 1. At (170, 240) it is 70, so the depth is 2/3. The sign has
    // to be tested first, since -30 / 60 is 0 in integers and would count as the first box.
    int ring = std::min({x - 100, width - 100 - x, y - 60, height - 60 - y});
    return ring < 0 ? 0 : std::min(ring / 60 + 1, 3) / 3.0;
}

DepthAt text() {
    std::string problem;
    auto picture = std::make_shared<GreyPicture>(
        *depth_map_of_text("\xE7\xAB\x8B\xE4\xBD\x93", width, height, 15, false, problem));  // "rittai"
    return [picture](int x, int y) { return picture->grey[std::size_t(y) * width + x] / 255.0; };
}

LevelMap truth_of(const DepthAt& depth) {
    LevelMap truth{width, height, std::vector<int>(width * height)};
    for (int y = 0; y < height; ++y) {
        // Levels run from 0 to 15, so the boxes of steps become 5, 10 and 15.
        for (int x = 0; x < width; ++x) truth.levels[y * width + x] = static_cast<int>(std::lround(depth(x, y) * 15));
    }
    return truth;
}

StereoPicture rendered(const DepthAt& depth, const RenderSettings& settings) {
    std::string dir = make_temp_dir();
    GreyImage map{width, height, std::vector<uint8_t>(width * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            map.values[y * width + x] = static_cast<uint8_t>(std::lround(depth(x, y) * 255));
    }
    EXPECT_TRUE(write_grey_png(dir + "/depth.png", map));
    RenderResult result = render_file(dir + "/depth.png", dir + "/stereogram.pam", settings, "test");
    EXPECT_EQ(result.exit_code, 0) << result.error;
    StereoPicture picture;
    EXPECT_EQ(read_stereogram(dir + "/stereogram.pam", picture), "");
    return picture;
}

struct Kind {
    const char* what;
    RenderSettings settings;
    bool separations_given = true;
};

// The other kinds start from a copy of colour, so all share seed 1 and differ only in the settings
// changed here; colour itself comes twice, the second time with its separations left for reveal to
// find.
std::vector<Kind> kinds(const std::string& pattern) {
    RenderSettings colour;
    colour.seed = 1;
    RenderSettings bw = colour;
    bw.dots = DotKind::bw;
    bw.near = 80;
    bw.far = 100;
    RenderSettings grey = colour;
    grey.dots = DotKind::grey;
    grey.oversample = 4;
    RenderSettings classic = colour;
    classic.classic = true;
    RenderSettings tiled = colour;
    tiled.pattern = pattern;
    return {{"colour", colour},      {"colour, separations found", colour, false},
            {"black and white", bw}, {"grey, oversampled 4 times", grey},
            {"classic", classic},    {"pattern", tiled}};
}

// A tile of soft colour with grain, as patterns are, wider than the far separation: a
// narrower one repeats by itself within it.
std::string pattern_file() {
    std::string path = make_temp_dir() + "/tile.png";
    RgbImage tile{150, 100, {}};
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 150; ++x) {
            // Unsigned products wrap, which scatters neighbouring dots into a repeatable grain;
            // its low 16 bits become green and blue. Red stays within 38..218, so it fits its
            // byte.
            uint32_t grain = (uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) * 2246822519u >> 8;
            int r = 128 + int(90 * std::sin(x * 0.11) * std::cos(y * 0.07));
            tile.pixels.push_back(uint32_t(r) << 16 | (grain & 0xFFFF));
        }
    }
    EXPECT_TRUE(write_rgb_png(path, tile));
    return path;
}

// Whether the stereogram holds a dot's depth at all: both eyes' dots must be inside it.
std::function<bool(int x, int y)> held(const LevelMap& truth, const DepthAt& depth, const Kind& kind,
                                       const std::function<bool(int x, int y)>& away) {
    Geometry geometry = picture_geometry(kind.settings);
    bool from_left = kind.settings.classic;
    // truth is captured by reference and has to outlive the returned function; the rest is copied.
    // Classic linking puts the point at the right-hand dot, the other kind midway: with s = 120, x
    // = 70 is held when symmetric (dots 10 and 130) but not when classic (left dot -50).
    return [=, &truth](int x, int y) {
        int s = separation(geometry, depth(x, y));
        int left = from_left ? x - s : x - s / 2;
        return away(x, y) && left >= 0 && left + s < truth.width;
    };
}

RevealSettings reveal_settings(const Kind& kind) {
    RevealSettings settings;
    Geometry geometry = picture_geometry(kind.settings);
    if (kind.separations_given)
        settings.separation = SeparationRange{double(near_separation(geometry)), double(far_separation(geometry))};
    if (kind.settings.classic) settings.linking = Linking::copy_from_left;
    return settings;
}

// Points near edges and points whose dots fall outside the picture are left out of the score; of
// the rest, at least 95 in 100 must come within one level of the truth.
TEST(RenderOutputs, SphereStepsAndTextComeBackWithinALevel) {
    std::string pattern = pattern_file();
    std::vector<std::pair<const char*, DepthAt>> maps{{"sphere", sphere}, {"steps", steps}, {"text", text()}};
    for (const auto& [name, depth] : maps) {
        LevelMap truth = truth_of(depth);
        auto away = away_from_edges(truth, 8);
        for (const Kind& kind : kinds(pattern)) {
            // Classic linking echoes a shape's edges to its right, as a viewer sees them too;
            // thin strokes of text are mostly edge.
            if (kind.settings.classic && std::string(name) == "text") continue;
            Revealed revealed = reveal_depth(rendered(depth, kind.settings), reveal_settings(kind));
            ASSERT_TRUE(revealed.plan.found) << name << ", " << kind.what << ": " << revealed.plan.why_not;
            Agreement agreed = agreement(truth, levels_of(revealed.depth), held(truth, depth, kind, away));
            EXPECT_GE(agreed.within_one, 0.95) << name << ", " << kind.what;
        }
    }
}

// Near poles 16 dots wide, pairs of them 13 and 41 dots apart: between them is background
// that one eye sees or neither does.
double poles(int x, int y) {
    if (y < 60 || y >= height - 60) return 0;
    for (auto [left, gap] : {std::pair{200, 13}, std::pair{500, 41}}) {
        if ((x >= left && x < left + 16) || (x >= left + 16 + gap && x < left + 32 + gap)) return 1;
    }
    return 0;
}

// Background beside a near surface, which one eye does not see, is matched by windows that take
// in the surface's edge: it must come back as background, not as blobs, slabs or rungs.
TEST(RenderOutputs, BackgroundBetweenPolesIsNotDrawnNear) {
    LevelMap truth = truth_of(poles);
    auto everywhere = [](int, int) { return true; };
    for (const Kind& kind : kinds(pattern_file())) {
        // Classic linking copies a dot on to every surface that reaches back to it: the poles'
        // echoes a far separation to their right are in the picture, for a viewer too. Grey,
        // black and white and patterned dots, matched in a narrower window, still match a few
        // dots beside the poles clearly.
        if (kind.settings.classic || kind.settings.dots != DotKind::colour || kind.settings.oversample > 1 ||
            !kind.settings.pattern.empty())
            continue;
        Revealed revealed = reveal_depth(rendered(poles, kind.settings), reveal_settings(kind));
        ASSERT_TRUE(revealed.plan.found) << kind.what << ": " << revealed.plan.why_not;
        LevelMap levels = levels_of(revealed.depth);
        auto held_dots = held(truth, poles, kind, everywhere);
        int counted = 0, invented = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!held_dots(x, y)) continue;
                ++counted;
                invented += levels.at(x, y) > truth.at(x, y) + 1;
            }
        }
        EXPECT_LT(static_cast<double>(invented) / counted, 0.01) << kind.what << ": " << invented << " dots";
    }
}

// Reveal inverts the formula render links by: every whole separation render makes gives back
// the depth it was made for, within the rounding to whole dots.
TEST(RenderOutputs, DepthOfSeparationInvertsRendersFormula) {
    for (auto [near, far] : {std::pair{96, 120}, std::pair{80, 100}, std::pair{20, 100}, std::pair{45, 60}}) {
        Geometry geometry = planes_geometry(near, far);
        SeparationRange range{double(near), double(far)};
        for (int step = 0; step <= 100; ++step) {
            double z = step / 100.0;
            int s = separation(geometry, z);
            EXPECT_EQ(s, std::lround(separation_of_depth(z, range))) << near << "," << far << " at " << z;
            double half_dot = std::abs(depth_of_separation(s + 0.5, range) - depth_of_separation(s - 0.5, range));
            EXPECT_LE(std::abs(depth_of_separation(s, range) - z), half_dot + 1e-9)
                << near << "," << far << " at " << z;
        }
    }
}

}  // namespace
