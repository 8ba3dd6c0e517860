/*
 * Keeps one DepthSettings per thread, so a change or reset on one thread leaves the others'
 * untouched.
 */
#include "classic/depth_settings.h"

namespace {

thread_local DepthSettings current;

}  // namespace

const std::array<const char*, max_colour_index + 1> colour_names{
    "黒", "青", "緑", "水", "赤", "紫", "黄", "白", "灰", "暗青", "暗緑", "暗水", "暗赤", "暗紫", "暗黄", "暗白"};

DepthSettings& depth_settings() { return current; }

void reset_depth_settings() { current = DepthSettings{}; }
