/*
 * Keeps the depth settings and the choice of palette per thread; the palette setters only record
 * which is on, for normal_palette_on to report.
 */
#include "stereo/depth_settings.h"

#include "platform/graphics_kit.h"

namespace {
thread_local DepthSettings current;
thread_local bool normal_on = false;
}  // namespace

const std::array<uint32_t, max_colour_index + 1> normal_palette{};
const std::array<uint32_t, max_colour_index + 1> dimmed_palette{};
const std::array<const char*, max_colour_index + 1> colour_names{
    "黒", "青", "緑", "水", "赤", "紫", "黄", "白", "灰", "暗青", "暗緑", "暗水", "暗赤", "暗紫", "暗黄", "暗白"};

DepthSettings& depth_settings() { return current; }
// Assigns in place, so references from depth_settings stay valid and see the defaults.
void reset_depth_settings() { current = DepthSettings{}; }
void set_normal_palette() { normal_on = true; }
void set_dimmed_palette() { normal_on = false; }
bool normal_palette_on() { return normal_on; }
