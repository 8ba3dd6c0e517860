/*
 * Turns depth maps and classic sample pictures into level maps and scores a revealed map against
 * the true one. A test builds its truth, takes a predicate from away_from_edges to leave out dots
 * near depth steps, and passes both to agreement with the levels of the revealed depth. The
 * classic sample path works through the graphics kit's active page and the process-wide depth
 * settings, so its steps depend on their order.
 */
#include "reveal_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "classic/depth_settings.h"
#include "classic/line_scan.h"
#include "classic/stereogram.h"
#include "conversions/palette_colours.h"
#include "conversions/picture_files.h"
#include "jobs/stereogram_job.h"
#include "platform/graphics/graphics_kit.h"
#include "platform/machine.h"

// Grey 8 comes to 0.47 and rounds to level 0, grey 9 to 0.53 and level 1; 255 gives 15.
LevelMap levels_of(const DepthMap& depth) {
    LevelMap map{depth.width, depth.height, std::vector<int>(depth.grey.size())};
    for (std::size_t i = 0; i < depth.grey.size(); ++i)
        map.levels[i] = static_cast<int>(std::lround(depth.grey[i] * 15 / 255.0));
    return map;
}

// Walks the truth's dots, so revealed must cover at least its width and height.
Agreement agreement(const LevelMap& truth, const LevelMap& revealed, const std::function<bool(int x, int y)>& counts) {
    Agreement result;
    int close = 0, same = 0;
    for (int y = 0; y < truth.height; ++y) {
        for (int x = 0; x < truth.width; ++x) {
            if (!counts(x, y)) continue;
            ++result.counted;
            close += std::abs(truth.at(x, y) - revealed.at(x, y)) <= 1;
            same += truth.at(x, y) == revealed.at(x, y);
        }
    }
    // With no dot counted both shares are 0, so a test asking for a least share fails instead of
    // dividing by zero.
    result.within_one = result.counted ? static_cast<double>(close) / result.counted : 0;
    result.exact = result.counted ? static_cast<double>(same) / result.counted : 0;
    return result;
}

std::function<bool(int x, int y)> away_from_edges(const LevelMap& truth, int distance) {
    auto near_edge = std::make_shared<std::vector<bool>>(truth.levels.size(), false);
    for (int y = 0; y < truth.height; ++y) {
        for (int x = 0; x < truth.width; ++x) {
            // Comparing only rightwards and downwards still meets each neighbouring pair once.
            // Slopes of one level a dot are no edge.
            bool edge = (x + 1 < truth.width && std::abs(truth.at(x, y) - truth.at(x + 1, y)) > 1) ||
                        (y + 1 < truth.height && std::abs(truth.at(x, y) - truth.at(x, y + 1)) > 1);
            if (!edge) continue;
            // The extra 1 takes in the pair's other dot: at distance 8, a step between x = 99 and
            // 100 marks 91 to 108, nine dots on either side.
            for (int dy = -distance; dy <= distance + 1; ++dy) {
                for (int dx = -distance; dx <= distance + 1; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < truth.width && yy < truth.height) {
                        (*near_edge)[static_cast<std::size_t>(yy) * truth.width + xx] = true;
                    }
                }
            }
        }
    }
    int width = truth.width;
    // The predicate shares ownership of the marks and copies the width, so it may outlive truth.
    return [near_edge, width](int x, int y) { return !(*near_edge)[static_cast<std::size_t>(y) * width + x]; };
}

namespace {

StereoPicture active_page_picture() {
    return picture_of(screen_width, screen_height, [](int x, int y) { return normal_rgb(gk_get_pixel(x, y)); });
}

LevelMap active_page_levels(const DepthSettings& settings) {
    LevelTable table = level_table(settings);
    LevelMap map{screen_width, screen_height, std::vector<int>(screen_width * screen_height)};
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) map.levels[y * screen_width + x] = table[gk_get_pixel(x, y) & 15];
    }
    return map;
}

}  // namespace

ClassicSample classic_sample(const std::string& name) {
    std::string samples = std::string(DOTWEAVE_SOURCE_DIR) + "/samples";
    start_machine(samples);
    std::string error;
    std::optional<DepthSettings> settings = read_conditions_file(samples + "/" + name + ".RDS", error);
    EXPECT_TRUE(settings) << error;
    EXPECT_EQ(load_plane_set(samples + "/" + name), "");
    ClassicSample sample;
    // The levels are read from page 0 before the generator runs, the stereogram from page 1 after
    // it.
    gk_set_active_page(0);
    sample.levels = active_page_levels(*settings);
    depth_settings() = *settings;
    make_stereogram();
    // The settings are global, so they are reset to keep this sample's from reaching later tests.
    reset_depth_settings();
    gk_set_active_page(1);
    sample.stereogram = active_page_picture();
    gk_set_active_page(0);
    return sample;
}

StereoPicture picture_of(int width, int height, const std::function<uint32_t(int x, int y)>& rgb_at) {
    std::vector<uint32_t> rgb(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) rgb[static_cast<std::size_t>(y) * width + x] = rgb_at(x, y);
    }
    return stereo_picture_from_rgb(width, height, rgb);
}
